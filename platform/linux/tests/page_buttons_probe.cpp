// velmora-pagebuttons: the settings program's main window, headless, on the
// platform backend it is built with; presses the page buttons named by its
// arguments, in order (those of the PCT controller's pages, and the advanced
// page's System Information, which is shown without any controller), and
// prints one line per press with what the user saw then: each message box's
// text, or "no message", and whether the window, the page and the button are
// back. Status 1 when a name is unknown.
#include <iostream>
#include <string_view>

#include "AppState.h"
#include "platform/os.h"
#include "settings_window.h"
#include "ui/headless.h"
// Last: its IDOK would rename the dialog layer's.
#include "resource.h"

namespace {

struct Press {
  std::string_view name;
  int row;  // of the function list: the page shown
  int button;
};

const Press kPresses[] = {
    {"free-draw", 0, IDC_FREE_DRAW},
    {"map-device", 1, IDC_MAP_DEVICE},
    {"mouse-hid", 1, IDC_MOUSE_HID},
    {"digitizer-hid", 1, IDC_DIGITIZER_HID},
    {"system-information", 3, IDC_SYSTEM_TOOL},
};

SettingsPage* ShowRow(CTestListDlg& dlg, int row) {
  auto& list = dlg.Item<ui::ListView>(IDC_FUNCTION_LIST);
  const ui::Rect r = list.GetItemRect(row);
  list.UserClick({r.left + 2, r.top + 2});
  ui::PumpMessages();
  for (SettingsPage* page : dlg.Pages())
    if (page->IsShown()) return page;
  return nullptr;
}

const char* Back(bool yes) { return yes ? "back" : "gone"; }

// The row's page shown, its button clicked; what the user saw after it.
std::string PressButton(CTestListDlg& dlg, const Press& press) {
  SettingsPage* shown_page = ShowRow(dlg, press.row);
  if (!shown_page) return "no page is shown";
  SettingsPage& page = *shown_page;
  const std::size_t boxes = ui::headless::MessageBoxes().size();
  auto& button = page.Item<ui::Button>(press.button);
  if (!button.UserClick()) return "the button cannot be clicked";
  ui::PumpMessages();
  std::string seen;
  const auto& shown = ui::headless::MessageBoxes();
  for (std::size_t i = boxes; i < shown.size(); ++i) seen += "[" + platform::os::to_utf8(shown[i].text) + "] ";
  if (seen.empty()) seen = "no message ";
  return seen + "window " + Back(dlg.IsShown()) + ", page " + Back(page.IsShown()) + ", button " +
         (button.IsWindowEnabled() ? "enabled" : "disabled") + (ToolRunning ? ", monitor idle" : "");
}

}  // namespace

int main(int argc, char** argv) {
  SettingsWindow program;
  if (const int code = program.Start("velmora-pagebuttons")) return code;
  CTestListDlg& dlg = program.Window();
  int status = 0;
  for (int a = 1; a < argc && status == 0; ++a) {
    const Press* press = nullptr;
    for (const Press& p : kPresses)
      if (p.name == argv[a]) press = &p;
    if (!press) {
      std::cerr << "velmora-pagebuttons: no button named " << argv[a] << "\n";
      status = 1;
    } else {
      std::cout << press->name << ": " << PressButton(dlg, *press) << "\n";
    }
  }
  program.End();
  return status;
}
