/*
 * Switches the calling thread to per-monitor DPI awareness for the life of a PhysicalPixels
 * object, and restores the earlier context in the destructor. The setter is looked up once; where
 * it is missing, the object does nothing.
 */
#include "physical_pixels.h"

namespace platform::win32 {
namespace {

using SetAwareness = DPI_AWARENESS_CONTEXT(WINAPI*)(DPI_AWARENESS_CONTEXT);

// From user32, which every program has loaded; older systems lack it.
SetAwareness thread_awareness_setter() {
  static const SetAwareness set = reinterpret_cast<SetAwareness>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetThreadDpiAwarenessContext")));
  return set;
}

}  // namespace

PhysicalPixels::PhysicalPixels() {
  if (const SetAwareness set = thread_awareness_setter()) {
    before_ = set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    // If V2 is refused and returns null, the first per-monitor mode is tried instead.
    if (!before_) before_ = set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE);
  }
}

PhysicalPixels::~PhysicalPixels() {
  if (before_) thread_awareness_setter()(before_);
}

}  // namespace platform::win32
