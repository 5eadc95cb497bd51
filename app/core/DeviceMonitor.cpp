/*
 * Runs the device monitor's passes. Each pass reads the PCT, USB, resistive and HID counts, then
 * ends early with a pause while a page runs a tool, an install is pending, a filter driver is
 * being set up or PCT controllers are not ready. A full pass keeps the accepted counts in
 * PCTOldNum and ResOldNum. It publishes a list when one is pending or forced, or when their sum
 * differs from DevNum. InitDeviceChange runs the passes on a detached thread until StopMonitor and
 * counts the threads still alive.
 */
#include "DeviceMonitor.h"

#include <atomic>
#include <thread>

#include "AppState.h"
#include "LibraryLock.h"
#include "Libraries.h"
#include "MessageDlg.h"
#include "ResAccess.h"
#include "ServiceAnswer.h"
#include "platform/devices.h"
#include "platform/os.h"

namespace {

// A pause of 0 starts the next pass without waiting.
constexpr std::uint32_t kAtOnce = 0;
constexpr int kPctReady = 1;
constexpr int kPctChanged = 5;

bool InstallPending() {
  return platform::devices::wait_for_installations(0) == platform::devices::PendingResult::StillPending;
}

}  // namespace

void DeviceMonitor::Start() { LibCall(GetOSVersionCode); }

std::optional<std::uint32_t> DeviceMonitor::RunPass() {
  if (StopMonitor.requested()) return std::nullopt;
  const int pct = pct::GetPCTTouchPanels();
  const unsigned usb = pct::GetUSBNumbers();
  const int res = res::GetTouchPanels();
  const int rhid = res::GetHIDTouchPanels();
  // The counts are read first, but while a tool or search runs nothing acts on them; the next look
  // comes after 1000 ms.
  if (ToolRunning) return kIdlePeriodMs;
  if (ReenumRequest) {
    pct::ReenumPCTDevice(1);
    res::ReenumDevice();
    ReenumRequest = 0;
  }
  // Polls with a zero wait; while installs are pending, passes follow each other without a pause.
  if (InstallPending()) return kAtOnce;
  if (pct == 0 && usb == 0) PCTOldNum = 0;
  if (auto pause = CheckResistivePanels(res, rhid)) return pause;
  // With no device of either kind, the PCT retry count and the wait dialog are reset.
  if (PCTOldNum == 0 && pct == 0 && usb == 0 && ResOldNum == 0) {
    ReenumRequest = 0;
    chk_times_ = 0;
    windows_.HideWaitDialog();
  }
  if (auto pause = CheckPctControllers(pct, usb)) return pause;
  if (DevNum == -1) DevNum = 0;
  PCTNum = PCTOldNum.load();
  const int total = PCTOldNum + ResOldNum;
  if (pending_update_ || ForceListUpdate || total != DevNum) UpdateDeviceList(total);
  ++MonitorPasses;
  return kPassPeriodMs;
}

std::optional<std::uint32_t> DeviceMonitor::CheckResistivePanels(int res, int rhid) {
  if (res == 0) {
    ResOldNum = 0;
    return std::nullopt;
  }
  ResOldNum = res;
  // The filter-driver check runs only when the HID count is nonzero and differs from the last one
  // seen.
  if (rhid == 0 || rhid == ResHidOldNum) return std::nullopt;
  ResHidOldNum = rhid;
  // When at least as many filter drivers are installed as there are HID panels, nothing needs
  // setting up.
  if (res::FilterDriverInstallNumber() >= rhid) return std::nullopt;
  windows_.ShowWaitDialog(MessageDlg::Initializing);
  res::ExecuteApplication("resfltsetup.exe", 1);
  pending_update_ = true;
  return kAtOnce;
}

std::optional<std::uint32_t> DeviceMonitor::CheckPctControllers(int pct, unsigned usb) {
  // Nothing to check when the PCT count matches both the last accepted count and the USB count.
  if (pct == PCTOldNum && static_cast<unsigned>(pct) == usb) return std::nullopt;
  windows_.ShowWaitDialog(MessageDlg::Initializing);
  const int result = pct::CheckPCTDevice();
  if (result == kPctChanged) {
    pending_update_ = true;
    return kAtOnce;
  }
  // Up to 60 retries 1000 ms apart: chk_times_ runs from 0 to 60, and the 61st unready result
  // accepts the count anyway.
  if (result != kPctReady && chk_times_ < kMaxPctChecks) {
    ++chk_times_;
    return kRetryPeriodMs;
  }
  AcceptPctCount(pct);
  return std::nullopt;
}

// Setting DevNum to 0 makes the publish run whenever the new total is not 0.
void DeviceMonitor::AcceptPctCount(int pct) {
  PCTOldNum = pct;
  chk_times_ = 0;
  DevNum = 0;
  windows_.HideWaitDialog();
}

void DeviceMonitor::UpdateDeviceList(int total) {
  windows_.ShowWaitDialog(MessageDlg::Scanning);
  if (ResHidOldNum != 0) res::AutoSetTouchMode();
  ForceListUpdate = 0;
  pending_update_ = false;
  AwaitServiceAnswer(res::ScanAllDevice(), kScanWaitMs);
  // The count is stored before the flag is raised: the GUI thread's rebuild
  // may run as soon as it sees the flag, and reads the count for its paging
  // buttons and to tell a change that came after this publish.
  DevNum = total;
  RefreshDevices = 1;
  windows_.HideWaitDialog();
  windows_.SearchDone(SearchFromPCTPage != 0);
}

namespace {
std::atomic<int> running_monitors{0};
}  // namespace

void InitDeviceChange(std::shared_ptr<MonitorWindows> windows) {
  ++running_monitors;
  std::thread([windows]() mutable {
    {
      // The monitor is scoped so that it is destroyed before the thread drops its share of the
      // windows.
      DeviceMonitor monitor(*windows);
      monitor.Start();
      // A program ending does not wait out the pause for the thread.
      while (auto pause = monitor.RunPass()) platform::os::sleep_ms_unless(*pause, StopMonitor);
    }
    // The share is released before the count drops, so a count of 0 means no thread still holds
    // the windows.
    windows.reset();
    --running_monitors;
  }).detach();
}

int RunningMonitorThreads() { return running_monitors; }
