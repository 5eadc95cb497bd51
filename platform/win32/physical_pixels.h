// Display geometry in physical pixels, whatever DPI awareness the process
// declares: a program without the suite's manifest that loads caplib would
// otherwise see monitor rectangles scaled, and send scaled areas to the
// filter driver. For the scope's time the calling thread is per-monitor
// aware, on systems that have thread awareness (Windows 10 1607 and later).
#pragma once
#include <windows.h>

namespace platform::win32 {

class PhysicalPixels {
 public:
  PhysicalPixels();
  ~PhysicalPixels();
  PhysicalPixels(const PhysicalPixels&) = delete;
  PhysicalPixels& operator=(const PhysicalPixels&) = delete;

 private:
  DPI_AWARENESS_CONTEXT before_ = nullptr;
};

}  // namespace platform::win32
