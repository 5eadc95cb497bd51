// The device buttons along the top of the main window: one per controller,
// resistive ones first; rebuilt when the monitor publishes a device list,
// four visible at a time, paged with "<" and ">".
#include <cwchar>

#include "AppState.h"
#include "LibraryLock.h"
#include "Libraries.h"
#include "Localization.h"
#include "ResAccess.h"
#include "TestListDlg.h"
#include "TransferPanel.h"
#include "resource.h"
#include "ui/app.h"

namespace {

constexpr int kButtonsPerPage = 4;
constexpr int kLastPage = 2;  // the ninth button alone
constexpr int kMaxButtons = 9;
constexpr int kNameLength = 20;

std::wstring PctButtonName(int n) {
  wchar_t text[kNameLength + 1];
  std::swprintf(text, kNameLength + 1, L"PCTTOUCH%d", n);
  return text;
}

// A PCT controller becomes active: its parameter set, from the registry or else from flash.
int LoadPctParameters(int index) {
  int found = pct::GetCurrAllParamasReg(index);
  if (found != 0) return found;
  // An empty flash is read again and again, for seconds.
  const ui::WaitCursor busy;
  return pct::GetCurrAllParamasFlash(index);
}

}  // namespace

void CTestListDlg::RebuildDeviceButtons() {
  // A transfer belongs to the device list it started on.
  transfer_panel::Release();
  RefreshDevices = 0;
  ResNum = res::GetTouchPanels();
  PCTNum = pct::GetPCTTouchPanels();
  const int n = ResNum + PCTNum;
  // The tables may have changed since the monitor published (a change notice
  // re-enumerates them); if that change is undone before its next pass, the
  // monitor sees its old counts and would never publish again.
  if (n != DevNum) ForceListUpdate = 1;
  DestroyDeviceButtons();
  if (CurrentItem != InformationItem) HidePagesOf(CurrentItem);
  DevicePage = 0;
  if (n > 0) {
    const ui::Rect main = GetWindowRect();
    for (int i = 0; i < n; ++i) CreateDeviceButton(i, main.Width(), main.Height());
    const bool paging = DevNum > kButtonsPerPage;
    GetDlgItem(IDC_PREV_DEVICES)->ShowWindow(paging);
    GetDlgItem(IDC_NEXT_DEVICES)->ShowWindow(paging);
  } else {
    PCTFlag = 0;
    ActiveDevice = 0;
  }
  SelectFirstRow();
  LostSerialDevice = 0;
  PCTFlag = 0;
  ActivateFirstDevice();
  ShowInformationPage();
  RebuildFunctionList();
}

void CTestListDlg::CreateDeviceButton(int i, int width, int height) {
  std::wstring text = i < ResNum ? res::GetControllerName(i, kNameLength) : PctButtonName(i - ResNum);
  text.resize(std::min<std::size_t>(text.size(), kNameLength));
  auto button = std::make_unique<CToggleButton>();
  const int column = i % kButtonsPerPage;
  // A fifth of the window wide and 5 px more, side by side from 5 px in: a
  // button that overlapped the one before would hide its frame and the end
  // of a long name.
  const int button_width = width / 5 + 5;
  const int left = column * button_width + 5;
  const ui::Rect rect{left, 10, left + button_width, height / 9 - 10};
  button->Create(this, IDC_DEVICE_BUTTON_FIRST + i, text,
                 ui::style::WS_CHILD | ui::style::BS_OWNERDRAW | ui::style::BS_VCENTER, rect);
  button->SetFont(AppFont, true);
  button->selected = i == 0 ? 1 : 0;
  button->Invalidate(true);
  button->ShowWindow(i < kButtonsPerPage);
  pm_devices.push_back(std::move(button));
}

void CTestListDlg::ActivateFirstDevice() {
  if (ResNum + PCTNum < 1) {
    ActiveDevice = 0;
    return;
  }
  ActiveDevice = 1;
  if (ResNum > 0) {
    const res::Handle h = res::OpenController(0);
    if (res::IsSerialHandle(h) && res::ChkSerDevExist(h) == 0) {
      LostSerialDevice = 1;
      ActiveDevice = 0;
      MessageBox(L"No serial touch panel exists.");
    }
    if (ActiveDevice != 0) LibCall([&] { return GetResTouchAllParamFromFlash(ActiveDevice - 1); });
  } else if (PCTNum > 0) {
    if (LoadPctParameters(0) != 0) {
      pct::GetCurrXMLID(0);
      wchar_t firmware[kFirmwareTextLength] = {};
      LibCall([&] { return GetPCTFirmwareText(0, firmware); });
      PCTFirmwareText = firmware;
    }
    PCTFlag = 1;
  }
}

// The previous controller keeps its parameters: PCT ones in flash, resistive
// ones made permanent when the library asks for it.
void CTestListDlg::SaveActiveDevice(bool pct_controller) {
  const int index = ActiveDevice - 1;
  if (pct_controller) {
    pct::WriteToFlash(index);
  } else if (res::MatchFlashAndRegData(index) == 2) {
    LibCall([&] { return LockDeviceParam(index); });
  }
}

void CTestListDlg::SelectDevice(int command_id) {
  // A transfer belongs to the selection it started on; its panel is saved below in its own report mode.
  transfer_panel::Release();
  const int was_pct = PCTFlag;
  PCTFlag = 0;
  const int t = command_id - IDC_DEVICE_BUTTON_FIRST + 1;
  res::Handle h = res::kInvalidHandle;
  bool is_pct = false;
  if (ResNum > 0) {
    if (t <= ResNum) h = res::OpenController(t - 1);
    else is_pct = true;
  } else if (PCTNum > 0 && t <= PCTNum) {
    is_pct = true;
  }
  if (CurrentItem == MouseItem) sound.ShowWindow(false);
  if (CurrentItem != InformationItem) HidePagesOf(CurrentItem);
  if (ActiveDevice != 0) SaveActiveDevice(was_pct);
  LostSerialDevice = 0;
  PCTFlag = 0;
  if (is_pct) {
    ActiveDevice = t - ResNum;
    LoadPctParameters(ActiveDevice - 1);
    PCTFlag = 1;
  } else if (res::IsSerialHandle(h)) {
    if (res::ChkSerDevExist(h) != 0) {
      ActiveDevice = t;
      res::CloseController(h);
      LibCall([&] { return GetResTouchAllParamFromFlash(t - 1); });
    } else {
      LostSerialDevice = t;
      ActiveDevice = 0;
      MessageBox(L"No touch panel exists.");
    }
  } else if (res::IsUsbHandle(h)) {
    res::CloseController(h);
    ActiveDevice = t;
    LibCall([&] { return GetResTouchAllParamFromFlash(t - 1); });
  }
  for (int k = 1; k <= DevNum && k <= static_cast<int>(pm_devices.size()); ++k) {
    pm_devices[k - 1]->selected = k == t ? 1 : 0;
    pm_devices[k - 1]->Invalidate(true);
  }
  SelectFirstRow();
  ShowInformationPage();
  Invalidate(false);
}

void CTestListDlg::DestroyDeviceButtons() {
  while (!pm_devices.empty()) {
    pm_devices.back()->DestroyWindow();
    pm_devices.pop_back();
  }
}

void CTestListDlg::ShowDeviceGroup(int page) {
  DevicePage = page;
  const int first = page * kButtonsPerPage;
  const int last = std::min(first + kButtonsPerPage, kMaxButtons);
  for (int i = 0; i < static_cast<int>(pm_devices.size()); ++i) pm_devices[i]->ShowWindow(i >= first && i < last);
}

void CTestListDlg::PageDevices(int step) {
  const int page = DevicePage + step;
  if (page >= 0 && page <= kLastPage) ShowDeviceGroup(page);
}
