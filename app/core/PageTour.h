// A walk through every page and dialog of the settings program in every
// language of its selector: the language picked in the selector, a controller
// of each family made active with its device button, then each page of that
// family shown in the page area, and the auxiliary dialogs shown on their own.
// The screenshot mode and the layout test look at each stop.
#pragma once
#include <functional>
#include <string>

#include "TestListDlg.h"

struct TourStop {
  std::string language;  // the selector's language id, "0409"
  std::string family;    // "resistive", "pct", or "dialog" for the auxiliary dialogs
  std::string name;      // "mouse", "sound", "password", ...
  ui::Dialog& shown;     // the page or dialog now shown
  ui::Window& window;    // what a picture of it takes: the main window for pages
  std::string FileStem() const { return language + "-" + family + "-" + name; }
};

// Visits every stop, then leaves the language and controller chosen before.
// A family without an attached controller is left out.
void TourEveryPage(CTestListDlg& dlg, const std::function<void(const TourStop&)>& visit);
