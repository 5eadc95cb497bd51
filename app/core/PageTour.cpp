#include "PageTour.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "AppState.h"
#include "Localization.h"
#include "resource.h"
#include "ui/app.h"

namespace {

struct Stop {
  const char* name;
  SettingsPage& page;
};

std::string LanguageKey() {
  char key[8];
  std::snprintf(key, sizeof key, "%04X", LanguageID);
  return key;
}

// The button of the first controller of a family; nullptr when none is attached.
CToggleButton* FirstButtonOf(CTestListDlg& dlg, bool pct) {
  const std::size_t first = pct ? static_cast<std::size_t>(ResNum) : 0;
  const int count = pct ? PCTNum : ResNum;
  return count > 0 && first < dlg.pm_devices.size() ? dlg.pm_devices[first].get() : nullptr;
}

void ShowOnly(CTestListDlg& dlg, SettingsPage& page) {
  for (SettingsPage* other : dlg.Pages())
    if (other != &page) other->ShowWindow(false);
  page.ShowWindow(true);
  page.Invalidate(true);
  ui::PumpMessages();
}

void TourFamily(CTestListDlg& dlg, bool pct, const std::function<void(const TourStop&)>& visit) {
  CToggleButton* button = FirstButtonOf(dlg, pct);
  if (!button || !button->UserClick()) return;
  ui::PumpMessages();
  const std::vector<Stop> stops =
      pct ? std::vector<Stop>{{"information", dlg.pct_general}, {"mouse", dlg.pct_mouse}, {"sound", dlg.sound}}
          : std::vector<Stop>{{"information", dlg.general}, {"mouse", dlg.mouse},   {"sound", dlg.sound},
                              {"advanced", dlg.advance},    {"monitor", dlg.monitor}, {"edge", dlg.edge},
                              {"factory", dlg.eng}};
  for (const Stop& stop : stops) {
    ShowOnly(dlg, stop.page);
    visit({LanguageKey(), pct ? "pct" : "resistive", stop.name, stop.page, dlg});
  }
}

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

void TourEveryPage(CTestListDlg& dlg, const std::function<void(const TourStop&)>& visit) {
  auto& selector = dlg.Item<ui::ComboBox>(IDC_LANGUAGE_COMBO);
  const int language_before = selector.GetCurSel();
  CToggleButton* active_before = nullptr;
  for (const auto& button : dlg.pm_devices)
    if (button->selected) active_before = button.get();
  for (int language = 0; language < selector.GetCount(); ++language) {
    selector.UserSelect(language);
    ui::PumpMessages();
    for (bool pct : {false, true}) TourFamily(dlg, pct, visit);
    TourDialogs(dlg, visit);
  }
  if (language_before >= 0) selector.UserSelect(language_before);
  if (active_before) active_before->UserClick();
  ui::PumpMessages();
}
