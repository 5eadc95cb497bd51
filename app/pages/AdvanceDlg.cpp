/*
 * Provides the advanced page's buttons: the 4- and 25-point calibrations, the serial device
 * search, the System Information tool and the two touch-information transfers. OnCommand sends
 * each button click to its handler and passes every other notification to SettingsPage. The
 * calibrations and transfers act only when ActiveDevice is non-zero. ShowPage sets which buttons
 * are enabled from that same value. A transfer does not run here: StartTransfer stores the chosen
 * path in DownloadPath or WritePath, then starts the progress dialog, which does the copying on
 * its own timer.
 */
#include "AdvanceDlg.h"

#include "AppState.h"
#include "BinFileDialog.h"
#include "Libraries.h"
#include "TouchInfoFile.h"
#include "platform/os.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "resource.h"

namespace {

constexpr const char* kSystemInfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSInfo";
// The tool's path is read into a buffer of 261 characters with its zero.
constexpr std::size_t kSystemInfoPathChars = 260;

// A drive's path (C:\...) or a share's (\\server\...): a name without one
// would be taken as a program of the settings program's own folder.
bool FullPath(const std::string& path) {
  // Examples: "C:\Windows\x.exe" and "\\server\share\x.exe" pass, while "x.exe" and "C:x.exe"
  // fail. The size test comes first, so indexing [1] and [2] can never read past the end.
  return path.starts_with("\\\\") || (path.size() >= 3 && path[1] == ':' && path[2] == '\\');
}

// Each entry gives a control id, the language section and the key of its caption.
// UpdateGUILanguage applies them all whenever the language changes.
const Caption kCaptions[] = {
    {IDC_LINEARIZATION_GROUP, L"ADVANCE_PAGE", L"ONPAINT_TITLE_1"},
    {IDC_4PNTS_BUTTON, L"GENERAL_PAGE", L"IDC_4PNTS_BUTTON"},
    {IDC_25POINTS_BUTTON, L"ADVANCE_PAGE", L"IDC_25POINTS_BUTTON"},
    {IDC_SYSTEM_TOOL_GROUP, L"ADVANCE_PAGE", L"ONPAINT_TITLE_3"},
    {IDC_FIND_RS232, L"ADVANCE_PAGE", L"IDC_FIND_RS232"},
    {IDC_SYSTEM_TOOL, L"ADVANCE_PAGE", L"IDC_SYSTEM_TOOL"},
    {IDC_TOUCH_TOOL, L"ADVANCE_PAGE", L"IDC_TOUCH_TOOL"},
    {IDC_TOUCH_WTOOL, L"ADVANCE_PAGE", L"IDC_TOUCH_WTOOL"},
    {IDC_ROTATION_GROUP, L"MOUSE_PAGE", L"ONPAINT_TITLE_4"},
};
}  // namespace

AdvanceDlg::AdvanceDlg() : SettingsPage(IDD_ADVANCE_DLG) {}

void AdvanceDlg::UpdateGUILanguage() {
  ApplyFontToAll();
  ApplyCaptions(kCaptions);
  // This caption is set separately from the table because its text is computed by
  // ManualRightButtonText rather than looked up by a fixed key.
  GetDlgItem(IDC_MANUAL_RIGHT_BUTTON)->SetWindowText(ManualRightButtonText());
  ShowItems({IDC_4PNTS_BUTTON, IDC_25POINTS_BUTTON, IDC_FIND_RS232, IDC_SYSTEM_TOOL, IDC_TOUCH_TOOL, IDC_TOUCH_WTOOL},
            true);
}

void AdvanceDlg::ShowPage() {
  GetDlgItem(IDC_SYSTEM_TOOL)->EnableWindow(true);
  // The System Information tool works without a controller; the calibration and transfer buttons
  // need one to be active.
  EnableItems({IDC_4PNTS_BUTTON, IDC_25POINTS_BUTTON, IDC_TOUCH_TOOL, IDC_TOUCH_WTOOL}, ActiveDevice > 0);
}

void AdvanceDlg::OnCommand(int id, int code) {
  // Only button clicks are handled here; every other notification, and any unknown id further
  // down, goes to the base page.
  if (code != ui::BN_CLICKED) return SettingsPage::OnCommand(id, code);
  switch (id) {
    case IDC_4PNTS_BUTTON:
      RunForController(id, "calibwiz.exe -D%d -4", res::ExecuteCalibration);
      // ShowPage runs again after a calibration so the buttons' enabled state matches ActiveDevice
      // as it now stands.
      return ShowPage();
    case IDC_25POINTS_BUTTON:
      RunForController(id, "calibwiz.exe -D%d -25", res::ExecuteCalibration);
      return ShowPage();
    case IDC_FIND_RS232: return SearchDevices(SearchOrigin::AdvancedPage);
    case IDC_SYSTEM_TOOL: return RunSystemTool();
    case IDC_TOUCH_TOOL: return StartTransfer(id, kDownloadToFile);
    case IDC_TOUCH_WTOOL: return StartTransfer(id, kWriteFileToController);
    default: return SettingsPage::OnCommand(id, code);
  }
}

void AdvanceDlg::RunSystemTool() {
  if (!PlatformHas(platform::services::Service::WindowsPrograms)) return;
  ui::Window& button = *GetDlgItem(IDC_SYSTEM_TOOL);
  // The button stays disabled while the registry is read and the tool is launched, so a second
  // click cannot start it twice. It is always enabled again at the end, whether or not anything
  // ran.
  button.EnableWindow(false);
  const std::optional<std::string> path = platform::registry::get_string(kSystemInfoKey, "Path");
  // The path is the program itself, never a command line: a quote in it could
  // smuggle in arguments, so such a value is not run.
  if (path && FullPath(*path) && path->find('"') == std::string::npos &&
      platform::os::from_utf8(*path).size() <= kSystemInfoPathChars) {
    platform::process::StartOptions options;
    options.new_process_group = true;
    // The path is wrapped in quotes so that a folder name with spaces is still taken as one
    // program name.
    platform::process::start('"' + *path + '"', options);
  }
  button.EnableWindow(true);
}

void AdvanceDlg::StartTransfer(int button, TransferTimer timer) {
  if (ActiveDevice == 0) {
    MessageBox(L"No touchscreen!");
    return;
  }
  // The button stays disabled while the file dialog is open. It is enabled again even when the
  // user cancels or the path cannot be used.
  GetDlgItem(button)->EnableWindow(false);
  const bool download = timer == kDownloadToFile;
  const auto chosen = AskForBinFile(this, download ? BinFileDialogKind::Save : BinFileDialogKind::Open);
  // A cancelled dialog, or a path that FitTouchPath rejects, leaves path empty, and then nothing
  // is stored or started.
  const auto path = chosen ? FitTouchPath(*chosen, download) : std::nullopt;
  CProgressDlg* progress = TransferDialogOf(*this);
  if (path && progress) {
    (download ? DownloadPath : WritePath) = *path;
    progress->StartTransfer(timer);
  }
  GetDlgItem(button)->EnableWindow(true);
}
