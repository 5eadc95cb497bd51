/*
 * Walks the main window through each language, family and page the way a user would, and hands
 * each stop to a visitor. TourEveryPage selects each selector entry and pumps messages so the
 * language-change handler runs. For each family, TourFamily clicks the first device button and
 * shows each page with Show, which clicks the page's function-list row where one exists and
 * otherwise shows the page directly. TourDialogs then shows each auxiliary dialog on its own. At
 * the end the selection and the active button recorded at the start are clicked again.
 */
#include "PageTour.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "AppState.h"
#include "Localization.h"
#include "resource.h"
#include "ui/app.h"

namespace {

// One page of a family's walk: its name in the stop, the function-list item whose row shows it,
// and the page itself.
struct Stop {
  const char* name;
  FunctionItem item;
  SettingsPage& page;
};

// Formats LanguageID as four upper-case hex digits, so 0x0409 gives "0409"; it is called at each
// stop, so it follows whatever language the selector has switched to.
std::string LanguageKey() {
  char key[8];
  std::snprintf(key, sizeof key, "%04X", LanguageID);
  return key;
}

// The button of the first controller of a family; nullptr when none is attached.
CToggleButton* FirstButtonOf(CTestListDlg& dlg, bool pct) {
  // Resistive buttons are taken from the front of pm_devices and PCT ones after them, so the first
  // PCT button is at index ResNum.
  const std::size_t first = pct ? static_cast<std::size_t>(ResNum) : 0;
  const int count = pct ? PCTNum : ResNum;
  // The size check stops a count that is larger than the button list from indexing past its end.
  return count > 0 && first < dlg.pm_devices.size() ? dlg.pm_devices[first].get() : nullptr;
}

// A page as a click on its function-list row shows it; pages without a row
// (the multi-monitor page, the edge page without its setting, the factory
// page before F5) are shown in the page area directly. True for the latter.
bool Show(CTestListDlg& dlg, const Stop& stop) {
  // Clicks near the left edge of each row mapped to the stop's item, half-way down the row, and
  // pumps messages so the click handler runs. If the page is then shown, the click was enough.
  auto& list = dlg.Item<ui::ListView>(IDC_FUNCTION_LIST);
  for (int row = 0; row < list.GetItemCount(); ++row) {
    if (dlg.RowToItem(row) != stop.item) continue;
    const ui::Rect r = list.GetItemRect(row);
    list.UserClick({r.left + 2, r.top + r.Height() / 2});
    ui::PumpMessages();
    if (stop.page.IsShown()) return false;
  }
  // No row showed it: hide every other page, show this one with an erase and pump so that it has
  // painted before the visitor looks.
  for (SettingsPage* other : dlg.Pages())
    if (other != &stop.page) other->ShowWindow(false);
  stop.page.ShowWindow(true);
  stop.page.Invalidate(true);
  ui::PumpMessages();
  return true;
}

// A family with no button, or whose button refuses the click, is skipped and nothing of it is
// visited.
void TourFamily(CTestListDlg& dlg, bool pct, const std::function<void(const TourStop&)>& visit) {
  CToggleButton* button = FirstButtonOf(dlg, pct);
  if (!button || !button->UserClick()) return;
  ui::PumpMessages();
  // PCT controllers get three stops and resistive ones get seven; both families use the same sound
  // page.
  const std::vector<Stop> stops =
      pct ? std::vector<Stop>{{"information", InformationItem, dlg.pct_general},
                              {"mouse", MouseItem, dlg.pct_mouse},
                              {"sound", SoundItem, dlg.sound}}
          : std::vector<Stop>{{"information", InformationItem, dlg.general}, {"mouse", MouseItem, dlg.mouse},
                              {"sound", SoundItem, dlg.sound},               {"advanced", AdvanceItem, dlg.advance},
                              {"monitor", MultiMonitorItem, dlg.monitor},    {"edge", EdgeItem, dlg.edge},
                              {"factory", FactoryItem, dlg.eng}};
  for (const Stop& stop : stops) {
    // The page is shown before the visitor runs, so the stop sees it as it is displayed.
    const bool directly = Show(dlg, stop);
    visit({LanguageKey(), pct ? "pct" : "resistive", stop.name, stop.page, dlg});
    // The program itself never shows it, so it does not hide it either.
    if (directly) stop.page.ShowWindow(false);
  }
}

// Each dialog is shown, visited with itself as the picture window, and then returned to the
// visibility it had before.
void TourDialogs(CTestListDlg& dlg, const std::function<void(const TourStop&)>& visit) {
  const std::pair<const char*, ui::Dialog*> dialogs[] = {{"wait", &dlg.message},     {"transfer", &dlg.progress},
                                                         {"password", &dlg.passwd},  {"value", &dlg.edit_value},
                                                         {"drawing", &dlg.draw}};
  for (auto [name, dialog] : dialogs) {
    const bool was_shown = dialog->IsShown();
    dialog->ShowWindow(true);
    ui::PumpMessages();
    visit({LanguageKey(), "dialog", name, *dialog, *dialog});
    dialog->ShowWindow(was_shown);
  }
}

}  // namespace

// Records the selected language and the selected device button, so both can be clicked again after
// the walk.
void TourEveryPage(CTestListDlg& dlg, const std::function<void(const TourStop&)>& visit) {
  auto& selector = dlg.Item<ui::ComboBox>(IDC_LANGUAGE_COMBO);
  const int language_before = selector.GetCurSel();
  CToggleButton* active_before = nullptr;
  for (const auto& button : dlg.pm_devices)
    if (button->selected) active_before = button.get();
  // In each language the resistive family comes first, then PCT, then the dialogs.
  for (int language = 0; language < selector.GetCount(); ++language) {
    selector.UserSelect(language);
    ui::PumpMessages();
    for (bool pct : {false, true}) TourFamily(dlg, pct, visit);
    TourDialogs(dlg, visit);
  }
  // A selection of -1 (nothing selected) is not restored.
  if (language_before >= 0) selector.UserSelect(language_before);
  if (active_before) active_before->UserClick();
  ui::PumpMessages();
}
