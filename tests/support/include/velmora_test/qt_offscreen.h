// The Qt backend for a test binary: offscreen unless a platform is chosen.
#pragma once
#include <cstdlib>

#include "ui/qt_backend.h"

namespace velmora_test {

inline void InstallQt() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "velmora_tests";
  static char* argv[] = {name, nullptr};
  ui::qt::Install(argc, argv);
}

}  // namespace velmora_test
