// The CPU time this process spends answering for the simulated controllers:
// on a real machine their firmware, bus and driver do that work, not the
// program. A program started with VELMORA_DEVICE_CPU_FILE set writes its
// total there (nanoseconds, one line) when it ends, so a measurement of the
// program can tell its own cost from the devices'.
#pragma once

namespace sim {

// Counts the thread's CPU time from construction to destruction; nested
// scopes count once.
class DeviceTime {
 public:
  DeviceTime();
  ~DeviceTime();
  DeviceTime(const DeviceTime&) = delete;
  DeviceTime& operator=(const DeviceTime&) = delete;

 private:
  long long start_ns_ = -1;  // -1 inside an outer scope
};

}  // namespace sim
