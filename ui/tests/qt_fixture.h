// The Qt backend for a test binary: offscreen unless a platform is chosen.
#pragma once
#include <cstdlib>

#include "ui/qt_backend.h"

namespace ui_test {

inline void InstallQt() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "ui_qt_tests";
  static char* argv[] = {name, nullptr};
  ui::qt::Install(argc, argv);
}

}  // namespace ui_test
