// caplib and reslib keep process-wide tables and expect one caller at a
// time. Every call into either library, from any thread, runs inside
// LibCall. The lock is recursive so that a composite operation (open a
// panel, read it, close it) can hold it across its calls; nobody holds it
// while sleeping or waiting on a window or an event.
#pragma once
#include <mutex>
#include <utility>

std::recursive_mutex& LibraryMutex();

template <class Work>
decltype(auto) LibCall(Work&& work) {
  std::lock_guard<std::recursive_mutex> hold(LibraryMutex());
  return std::forward<Work>(work)();
}
