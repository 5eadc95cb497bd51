#include "MessageDlg.h"

#include "resource.h"

MessageDlg::MessageDlg() : ui::Dialog(IDD_MESSAGE_DLG) {}

std::wstring MessageDlg::TextFor(int mode) {
  switch (mode) {
    case Initializing: return L"Initializing Touch Devices, please wait...";
    case InstallingPct: return L"Installing Projected Capacitive Touch Panel Driver,Please wait...";
    case Scanning: return L"Scanning for devices, Please wait...";
    default: return L"Installing Multi-monitor Driver,Please wait...";
  }
}

void MessageDlg::ShowMode(int mode) {
  mode_ = mode;
  Invalidate(true);
  ShowWindow(true);
}

// The text follows the mode on every paint, as the dialog sees it then.
void MessageDlg::OnPaint(ui::Canvas&) { GetDlgItem(IDC_MESSAGE_STATIC)->SetWindowText(TextFor(mode_)); }
