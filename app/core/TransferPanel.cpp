/*
 * Keeps the held panel index and the report mode saved from it at file scope, and reaches both
 * only inside LibCall.
 */
#include "TransferPanel.h"

#include "LibraryLock.h"
#include "ResAccess.h"

namespace transfer_panel {
namespace {

constexpr int kTransferReportMode = 3;

std::optional<int> held;
std::optional<int> saved_report_mode;

}  // namespace

void Hold(int index) {
  LibCall([&] {
    Release();
    held = index;
  });
}

std::optional<int> Held() {
  return LibCall([] { return held; });
}

void EnterReportMode3() {
  LibCall([] {
    if (!held) return;
    const int mode = GetReportModeByIndex(*held);
    // A negative read counts as unreadable: nothing is saved, yet the panel still switches to mode
    // 3.
    if (mode >= 0) saved_report_mode = mode;
    SetReportModeByIndex(*held, kTransferReportMode);
  });
}

void LeaveReportMode3() {
  LibCall([] {
    if (held && saved_report_mode) SetReportModeByIndex(*held, *saved_report_mode);
    saved_report_mode.reset();
  });
}

void Release() {
  LibCall([] {
    LeaveReportMode3();
    held.reset();
  });
}

}  // namespace transfer_panel
