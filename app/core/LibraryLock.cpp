/*
 * Holds the one recursive mutex that every LibCall locks, created on first use.
 */
#include "LibraryLock.h"

std::recursive_mutex& LibraryMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}
