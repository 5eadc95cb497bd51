/*
 * Behaviour shared by the settings pages: captions, fonts, visibility and enabling applied to
 * controls by id, with missing ids skipped, and bitmap loading for the logo and the display badge.
 * The helpers that launch sibling programs or run the device search set the shared flags
 * ToolRunning, SearchFromPCTPage and ForceListUpdate around their work. Three free functions build
 * texts that the pages show.
 */
#include "SettingsPage.h"

#include <cstdio>

#include "AppState.h"
#include "Libraries.h"
#include "Localization.h"
#include "ResAccess.h"
#include "platform/os.h"
#include "platform/process.h"
#include "platform/toplevel.h"
#include "resource.h"
#include "ui/app.h"

bool SettingsPage::OnInitDialog() {
  UpdateGUILanguage();
  ShowPage();
  return true;
}

// The paint draws nothing itself; it refreshes the controls.
void SettingsPage::OnPaint(ui::Canvas&) { ShowPage(); }

void SettingsPage::OnSearchDone() {
  ui::EndWaitCursor();
  GetDlgItem(IDC_FIND_RS232)->EnableWindow(true);
}

void SettingsPage::ApplyCaptions(std::span<const Caption> captions) {
  for (const Caption& c : captions)
    if (ui::Window* item = GetDlgItem(c.id)) item->SetWindowText(ReadLangString(c.section, c.key, c.fallback) + c.suffix);
}

void SettingsPage::ApplyFont(std::initializer_list<int> ids) {
  for (int id : ids)
    if (ui::Window* item = GetDlgItem(id)) item->SetFont(AppFont, true);
}

void SettingsPage::ApplyFontToAll() {
  for (ui::Window* child : Children()) child->SetFont(AppFont, true);
}

void SettingsPage::ShowItems(std::initializer_list<int> ids, bool show) {
  for (int id : ids)
    if (ui::Window* item = GetDlgItem(id)) item->ShowWindow(show);
}

void SettingsPage::EnableItems(std::initializer_list<int> ids, bool enable) {
  for (int id : ids)
    if (ui::Window* item = GetDlgItem(id)) item->EnableWindow(enable);
}

void SettingsPage::LoadLogo(int id) {
  auto& logo = Item<ui::Static>(id);
  if (auto bitmap = ui::LoadBitmapFile(platform::process::own_directory() + "main.bmp")) logo.SetBitmap(*bitmap);
  logo.ShowWindow(true);
}

void SettingsPage::ShowDisplayBadge(int id, int n) {
  auto& badge = Item<ui::Static>(id);
  // n selects consecutive bitmap resources: n = 2 loads IDB_DISPLAY1 + 2. Any other n hides the
  // badge and leaves its old bitmap in place.
  if (n < 0 || n > 8) {
    badge.ShowWindow(false);
    return;
  }
  auto bitmap = ui::LoadBitmapResource(IDB_DISPLAY1 + n);
  if (badge.GetBitmap() != bitmap) badge.SetBitmap(std::move(bitmap));
  badge.ShowWindow(true);
}

void SettingsPage::RunWithWindowsHidden(const std::function<void()>& run) {
  ui::Window* main_window = GetParent();
  main_window->ShowWindow(false);
  ShowWindow(false);
  ToolRunning = 1;
  run();
  main_window->ShowWindow(true);
  ShowWindow(true);
  ToolRunning = 0;
}

bool SettingsPage::PlatformHas(platform::services::Service service) {
  const std::string missing = platform::services::missing(service);
  if (missing.empty()) return true;
  // The missing-service text arrives as UTF-8 and is converted before the message box shows it.
  MessageBox(platform::os::from_utf8(missing), ui::MB_OK | ui::MB_ICONINFORMATION);
  return false;
}

void SettingsPage::RunForController(int button, const char* command_format, int (*run)(const char* command_line)) {
  if (!PlatformHas(platform::services::Service::WindowsPrograms)) return;
  // The button is disabled even when no controller is active, and it is re-enabled only after the
  // program returns.
  GetDlgItem(button)->EnableWindow(false);
  // ActiveDevice counts from 1, with 0 meaning none, so ActiveDevice 3 fills %d with 2. snprintf
  // cuts a command line longer than 49 characters.
  if (ActiveDevice > 0) {
    char command_line[50];
    std::snprintf(command_line, sizeof command_line, command_format, ActiveDevice - 1);
    RunWithWindowsHidden([&] { run(command_line); });
  }
  GetDlgItem(button)->EnableWindow(true);
}

void SettingsPage::SearchDevices(SearchOrigin origin) {
  const bool pct_page = origin == SearchOrigin::PctPage;
  ui::BeginWaitCursor();
  // The button stays disabled after this function returns; only OnSearchDone enables it again.
  GetDlgItem(IDC_FIND_RS232)->EnableWindow(false);
  SearchFromPCTPage = pct_page ? 1 : 0;
  // The PCT page keeps the monitor idle while it scans.
  if (pct_page) ToolRunning = 1;
  // The serial ports are scanned only when reslib's RS232 flag is exactly 1; after that, both
  // families are re-enumerated in every case.
  if (res::GetRs232Flag() == 1) res::ScanSerialDevice();
  res::ReenumDevice();
  pct::ReenumPCTDevice(1);
  Invalidate(true);
  UpdateWindow();
  PCTOldNum = 0;
  ResOldNum = 0;
  // The advanced page's search publishes even when the counts did not change.
  if (!pct_page) ForceListUpdate = 1;
  ui::EndWaitCursor();
  if (pct_page) ToolRunning = 0;
}

std::wstring RotationSuffix(int rotation) {
  switch (rotation) {
    case 0: return L": 0";
    case 1: return L": 90";
    case 2: return L": 180";
    case 3: return L": 270";
    // Any value outside 0..3 gives a bare ":" with no angle.
    default: return L":";
  }
}

std::wstring UtilityVersionText(const std::wstring& label) {
  // When GetOwnVersionTextW fails, the version stays empty and the result is just the label
  // followed by ": ".
  wchar_t version[32] = {};
  GetOwnVersionTextW(version);
  return label + L": " + version;
}

std::wstring ManualRightButtonText() {
  // A top-level window of class "altclick" counts as the program running, which picks the key
  // ending in C; otherwise the key ending in O is used.
  const bool running = platform::toplevel::find_by_class("altclick").valid();
  return ReadLangString(L"MOUSE_PAGE", running ? L"IDC_MANUAL_RIGHT_BUTTONC" : L"IDC_MANUAL_RIGHT_BUTTONO");
}
