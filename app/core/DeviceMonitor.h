// The device monitor: watches the controller counts, lets the system finish
// installing new devices, installs missing resistive filter drivers, waits
// for PCT controllers to become ready and publishes new device lists.
// RunPass does one pass and says how long to pause before the next; the
// thread InitDeviceChange only loops over it, so tests drive passes directly.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>

// What the monitor asks of the main window; called from the monitor thread.
class MonitorWindows {
 public:
  virtual ~MonitorWindows() = default;
  virtual void ShowWaitDialog(int mode) = 0;
  virtual void HideWaitDialog() = 0;
  // OnSearchDone of the PCT information page (true) or the advanced page.
  virtual void SearchDone(bool pct_page) = 0;
};

class DeviceMonitor {
 public:
  static constexpr std::uint32_t kPassPeriodMs = 2000;
  static constexpr std::uint32_t kIdlePeriodMs = 1000;
  static constexpr std::uint32_t kRetryPeriodMs = 1000;
  static constexpr int kMaxPctChecks = 60;
  static constexpr std::uint32_t kScanWaitMs = 10000;

  explicit DeviceMonitor(MonitorWindows& windows) : windows_(windows) {}

  // Once before the first pass.
  void Start();
  // One pass: nullopt when the monitor is to stop, else the pause before the next pass.
  std::optional<std::uint32_t> RunPass();

  int CheckTimes() const { return chk_times_; }
  bool UpdatePending() const { return pending_update_; }

 private:
  // Returns the pause when the pass ends early.
  std::optional<std::uint32_t> CheckResistivePanels(int res, int rhid);
  std::optional<std::uint32_t> CheckPctControllers(int pct, unsigned usb);
  void UpdateDeviceList(int total);
  void AcceptPctCount(int pct);

  MonitorWindows& windows_;
  int chk_times_ = 0;
  bool pending_update_ = false;
};

// The monitor thread: Start, then passes until StopMonitor, pausing on the
// platform clock between them. Nobody joins it; it ends with StopMonitor or
// the process, so it shares ownership of what it calls.
void InitDeviceChange(std::shared_ptr<MonitorWindows> windows);
// Monitor threads that have not ended yet (after StopMonitor, they end within a pass).
int RunningMonitorThreads();
