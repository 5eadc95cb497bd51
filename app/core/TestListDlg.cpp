/*
 * The main window holds the nine settings pages and five helper dialogs, creates them at start-up
 * and places them around the centred window. It hands the device monitor a shared Link through
 * which the monitor thread's requests run on the GUI thread. A 100 ms start timer gives way to a
 * one-second device timer that rebuilds the device buttons while RefreshDevices is set. Commands,
 * keys, device changes, display changes and the factory page's messages are routed here.
 * Destruction stops the monitor, detaches the link, releases any transfer, saves the active
 * device, and resumes the service's device-change checking.
 */
#include "TestListDlg.h"

#include <cstring>

#include "AppState.h"
#include "LibraryLock.h"
#include "Libraries.h"
#include "Localization.h"
#include "TransferPanel.h"
#include "platform/display.h"
#include "platform/os.h"
#include "platform/registry.h"
#include "resource.h"
#include "ui/app.h"

namespace {
// The registry key holds both the Edge setting read at start-up and the ProgramPath written by
// StoreTitle.
constexpr const char* kSettingsKey = "SOFTWARE\\Velmora";
constexpr unsigned kStartDelayMs = 100;
constexpr unsigned kDevicePeriodMs = 1000;
constexpr int kBigIcon = 32;
constexpr int kSmallIcon = 16;
}  // namespace

// The monitor thread reaches the window only through this link. Every call is
// carried out on the GUI thread, where the window detaches the link when it
// is destroyed, so a pass still running at shutdown touches nothing freed.
class CTestListDlg::Link : public MonitorWindows {
 public:
  explicit Link(CTestListDlg* dlg) : dlg_(dlg) {}
  // Only OnDestroy calls this, on the GUI thread; any work that runs afterwards finds no window
  // and does nothing.
  void Detach() { dlg_ = nullptr; }

  void ShowWaitDialog(int mode) override {
    OnGui([mode](CTestListDlg& d) { d.message.ShowMode(mode); });
  }
  void HideWaitDialog() override {
    OnGui([](CTestListDlg& d) { d.message.Hide(); });
  }
  void SearchDone(bool pct_page) override {
    // pct_page picks the PCT general page; otherwise the advanced page is told that the search is
    // over.
    OnGui([pct_page](CTestListDlg& d) { (pct_page ? static_cast<SettingsPage&>(d.pct_general) : d.advance).OnSearchDone(); });
  }

 private:
  template <class Work>
  void OnGui(Work work) {
    ui::RunOnGuiThread([&] {
      // dlg_ is checked when the work runs on the GUI thread, not when the call is made on the
      // monitor thread.
      if (dlg_) work(*dlg_);
    });
  }
  CTestListDlg* dlg_;
};

CTestListDlg::CTestListDlg(bool start_monitor)
    : ui::Dialog(IDD_TESTLIST_DIALOG), link_(std::make_shared<Link>(this)), start_monitor_(start_monitor) {}

std::shared_ptr<MonitorWindows> CTestListDlg::MonitorLink() const { return link_; }

std::array<SettingsPage*, 9> CTestListDlg::Pages() {
  // InitChildDlg creates and places the pages in this order.
  return {&general, &mouse, &pct_general, &pct_mouse, &sound, &advance, &monitor, &edge, &eng};
}

bool CTestListDlg::OnInitDialog() {
  SetMainIcon();
  // The row flags are reset, and Edge is read, before the function list is first built.
  FactoryRowShown = 0;
  MultiMonitorRow = 0;
  EdgeRow = 0;
  ReadEdgeSetting();
  FillLanguageSelector(SetUpLanguage());
  GetDlgItem(IDC_PREV_DEVICES)->ShowWindow(false);
  GetDlgItem(IDC_NEXT_DEVICES)->ShowWindow(false);
  RebuildFunctionList();
  UpdateGUILanguage();
  InitChildDlg();
  StartThreads();
  SetTimer(kStartTimer, kStartDelayMs);
  return true;
}

void CTestListDlg::SetMainIcon() {
  icon_ = ui::LoadIconResource(IDI_MAINFRAME, kBigIcon, kBigIcon);
  if (icon_) SetIcon(*icon_, true);
  // Only the big icon is kept in icon_, which is used for the minimised paint and the drag icon;
  // the small icon is set once and dropped.
  if (auto small = ui::LoadIconResource(IDI_MAINFRAME, kSmallIcon, kSmallIcon)) SetIcon(*small, false);
}

// Minimised, the window shows its icon centred in the client area.
void CTestListDlg::OnPaint(ui::Canvas& canvas) {
  if (!IsIconic() || !icon_) return ui::Dialog::OnPaint(canvas);
  SendMessage(ui::WM_ICONERASEBKGND, reinterpret_cast<ui::WParam>(&canvas));
  const ui::Rect client = GetClientRect();
  // Centring: a 100-pixel-wide client and a 32-pixel icon give x = (100 - 32 + 1) / 2 = 34.
  canvas.DrawBitmap({(client.Width() - icon_->width + 1) / 2, (client.Height() - icon_->height + 1) / 2}, *icon_);
}

ui::LResult CTestListDlg::OnQueryDragIcon() { return icon_ ? reinterpret_cast<ui::LResult>(&*icon_) : 0; }

void CTestListDlg::ReadEdgeSetting() {
  std::uint8_t value[4] = {};
  std::size_t size = 0;
  if (platform::registry::query_into(kSettingsKey, "Edge", value, size) != platform::registry::Status::Ok) return;
  std::uint32_t edge = 0;
  std::memcpy(&edge, value, sizeof edge);
  // EdgeRow turns on only for a 4-byte value equal to 1, read in native byte order; any other
  // outcome leaves the 0 set in OnInitDialog.
  if (size == sizeof edge && edge == 1) EdgeRow = 1;
}

void CTestListDlg::FillLanguageSelector(int chosen) {
  auto& selector = Item<ui::ComboBox>(IDC_LANGUAGE_COMBO);
  selector.ResetContent();
  for (const std::wstring& name : LanguageSelectorEntries()) selector.AddString(name);
  selector.SetCurSel(chosen);
}

// The main window's own texts take the shared font.
void CTestListDlg::UpdateGUILanguage() {
  FunctionList().SetFont(AppFont, true);
  GetDlgItem(IDC_LANGUAGE_COMBO)->SetFont(AppFont, true);
}

void CTestListDlg::InitChildDlg() {
  const platform::display::ScreenSize screen = platform::display::primary_screen_size();
  const ui::Rect main = GetWindowRect();
  // The offset moves the window to the centre of the primary screen: a 1920-wide screen and an
  // 800-wide window give dx = 560.
  const int dx = (screen.width - main.Width()) >> 1;
  const int dy = (screen.height - main.Height()) >> 1;
  for (ui::Dialog* dialog : std::initializer_list<ui::Dialog*>{&message, &progress, &passwd, &edit_value, &draw}) {
    dialog->Create(this);
    const ui::Rect r = dialog->GetWindowRect();
    // Each helper dialog is centred over where the main window will be: with an 800-wide window
    // and a 300-wide dialog, x = 250 + 560 = 810.
    const int x = (main.Width() - r.Width()) / 2 + dx;
    const int y = (main.Height() - r.Height()) / 2 + dy;
    dialog->MoveWindow({x, y, x + r.Width(), y + r.Height()});
    dialog->ShowWindow(false);
  }
  // Pages sit right of the function list and level with its top, below the
  // device buttons; the window rectangle here has no caption to discount.
  const ui::Rect list = FunctionList().RectInParent();
  // The pages start 5 pixels right of the function list.
  const int x0 = list.right + 5;
  const int y0 = list.top;
  for (SettingsPage* page : Pages()) {
    page->Create(this);
    const ui::Rect r = page->RectInParent();
    page->MoveWindow({x0, y0, x0 + r.Width(), y0 + r.Height()});
    page->ShowWindow(false);
  }
  // PCTFlag decides whether the PCT or the resistive general page is shown first.
  ShowAndFocus(PCTFlag ? static_cast<SettingsPage&>(pct_general) : general, false);
  // The window starts at the screen origin and is then centred.
  MoveWindow(main.Offset(dx, dy));
}

void CTestListDlg::StartThreads() {
  PCTOldNum = 0;
  // DevNum -1 leaves the device-button id range in OnCommand empty until the device list is built.
  DevNum = -1;
  if (start_monitor_) InitDeviceChange(link_);
}

void CTestListDlg::OnTimer(int id) {
  if (id == kStartTimer) {
    KillTimer(kStartTimer);
    // The start timer fires once, and the one-second device timer then replaces it.
    SetTimer(kDeviceTimer, kDevicePeriodMs);
  } else if (id == kDeviceTimer && RefreshDevices) {
    RebuildDeviceButtons();
  }
}

void CTestListDlg::OnCommand(int id, int code) {
  // Device buttons take consecutive ids: with DevNum 3, the ids FIRST through FIRST + 2 select a
  // device.
  if (id >= IDC_DEVICE_BUTTON_FIRST && id <= IDC_DEVICE_BUTTON_FIRST - 1 + DevNum) SelectDevice(id);
  // The function list is rebuilt after every command, whichever control sent it.
  RebuildFunctionList();
  if (id == IDC_PREV_DEVICES && code == ui::BN_CLICKED) PageDevices(-1);
  else if (id == IDC_NEXT_DEVICES && code == ui::BN_CLICKED) PageDevices(+1);
  else if (id == IDC_LANGUAGE_COMBO && code == ui::CBN_SELCHANGE) OnLanguageChange();
  else ui::Dialog::OnCommand(id, code);
}

ui::LResult CTestListDlg::OnNotify(int id, const ui::Notify& n) {
  if (id == IDC_FUNCTION_LIST && n.code == ui::NM_CLICK) OnFunctionListClick(n);
  return 0;
}

bool CTestListDlg::OnKeyDown(int vk) {
  if (vk != ui::VK_F5 && vk != ui::VK_F4) return false;
  // F4 and F5 are always consumed, but the factory row toggles only while no tool runs.
  if (!ToolRunning) ToggleFactoryRow(vk);
  return true;
}

void CTestListDlg::OnDeviceChange() {
  if (ToolRunning) {
    // While a tool runs, re-enumeration is only recorded in ReenumRequest instead of running now.
    ReenumRequest = 1;
    return;
  }
  pct::ReenumPCTDevice(1);
  res::ReenumDevice();
}

void CTestListDlg::OnDisplayChange() {
  // Both libraries re-read the screens before the two general pages repaint, and their repaint
  // runs ShowPage with the new displays.
  res::GetScreens();
  pct::GetPCTScreens();
  general.Invalidate(true);
  pct_general.Invalidate(true);
  ui::Dialog::OnDisplayChange();
}

ui::LResult CTestListDlg::OnUserMessage(unsigned msg, ui::WParam wparam, ui::LParam lparam) {
  switch (msg) {
    // The factory page's messages are forwarded to the eng page and reported as handled by
    // returning 1.
    case WM_UPDATE_EEPROM_LIST: eng.SendMessage(WM_UPDATE_EEPROM_LIST, 0, 0); return 1;
    case WM_SHOW_FACTORY_PAGE: eng.ShowWindow(true); return 1;
    case WM_EEPROM_VALUE_ENTERED: eng.SendMessage(WM_EEPROM_VALUE_ENTERED, wparam, 0); return 1;
    default: return ui::Dialog::OnUserMessage(msg, wparam, lparam);
  }
}

void CTestListDlg::OnDestroy() {
  // The monitor is stopped and the link detached before anything else, so no pass that is still
  // running reaches the window afterwards.
  StopMonitor.request();
  link_->Detach();
  // A transfer still running gives its panel the report mode back first, so
  // that the save keeps the panel's own values and never the transfer's mode.
  transfer_panel::Release();
  // The active device is saved only when one is set, and PCTFlag selects the family it is saved
  // for.
  if (ActiveDevice != 0) SaveActiveDevice(PCTFlag != 0);
  // This resumes the device-change checking that CTestListApp::Start paused.
  pct::ServicePackStartChkDevChg();
  DestroyDeviceButtons();
  ui::Dialog::OnDestroy();
}

void CTestListDlg::StoreTitle() {
  const std::wstring title = ReadLangString(L"APPLICATION_TITLE", L"TITLE_NAME");
  SetWindowText(title);
  // ProgramPath, holding the window title in UTF-8, is written only when the settings key opens.
  if (platform::registry::open_key(kSettingsKey) != platform::registry::Status::Ok) return;
  platform::registry::set_string(kSettingsKey, "ProgramPath", platform::os::to_utf8(title));
}
