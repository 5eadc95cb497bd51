// The settings program Velmora.
//
// With VELMORA_SCREENSHOT set to a file name it runs until the first device
// list is shown, saves the main window there as a PNG, prints where it is and
// one line per attached controller, and ends; this is how the program shows
// itself on a machine without a display. With VELMORA_SCREENSHOT_DIR set to a
// folder (with or without VELMORA_SCREENSHOT) it goes on through every page
// and dialog in every language of its selector and saves each there as
// <language>-<family>-<page>.png.
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "AppState.h"
#include "PageTour.h"
#include "TestListApp.h"
#include "TestListDlg.h"
#include "platform/os.h"
#include "platform/startup.h"
#include "ui/app.h"
#ifdef VELMORA_HAVE_QT
#include "ui/qt_backend.h"
#elif defined(VELMORA_HAVE_WIN32)
#include "ui/win32_backend.h"
#endif

namespace {

// The monitor's first complete pass is over and what it published is on screen.
bool FirstDeviceListShown(const CTestListDlg& dlg) {
  return MonitorPasses > 0 && RefreshDevices == 0 &&
         static_cast<int>(dlg.pm_devices.size()) == std::max(DevNum.load(), 0);
}

// The main window's picture at the start is taken as the screen shows it:
// rendering it again would paint its pages again, and the PCT information
// page reads the controller's identity whenever it paints. Pages of the tour
// are rendered, hidden ones included.
enum class Picture { AsShown, Rendered };

bool SavePicture(ui::Window& window, const std::filesystem::path& file, Picture how = Picture::Rendered) {
#ifdef VELMORA_HAVE_QT
  return how == Picture::AsShown ? ui::qt::SaveShownWindowPng(window, file) : ui::qt::SaveWindowPng(window, file);
#elif defined(VELMORA_HAVE_WIN32)
  // Native windows keep what they last painted: the picture is always as shown.
  (void)how;
  return ui::win32::SaveWindowPng(window, file);
#else
  (void)window, (void)file, (void)how;
  return false;
#endif
}

// Every page and dialog as a PNG in `folder`; false when one could not be saved.
bool PictureEveryPage(CTestListDlg& dlg, const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  int saved = 0, failed = 0;
  TourEveryPage(dlg, [&](const TourStop& stop) {
    const auto file = folder / (stop.FileStem() + ".png");
    if (SavePicture(stop.window, file)) ++saved;
    else ++failed, std::cerr << "could not save " << file.string() << "\n";
  });
  std::cout << saved << " pictures of pages and dialogs saved in " << folder.string() << "\n";
  return failed == 0 && saved > 0;
}

int Screenshot(const char* file, const char* folder) {
  CTestListApp app;
  if (!app.Start()) {
    std::cerr << "Velmora is already running\n";
    return 1;
  }
  CTestListDlg dlg;
  if (!dlg.Create(nullptr)) {
    std::cerr << dlg.LastError() << "\n";
    return 1;
  }
  dlg.ShowWindow(true);
  ui::RunUntil([&] { return FirstDeviceListShown(dlg); });
  ui::PumpMessages();
  bool saved = true;
  if (file) {
    saved = SavePicture(dlg, file, Picture::AsShown);
    if (saved) std::cout << "main window saved to " << file << "\n";
    else std::cerr << "could not save the main window to " << file << "\n";
  }
  std::cout << dlg.pm_devices.size() << " touch controller(s) attached\n";
  for (std::size_t k = 0; k < dlg.pm_devices.size(); ++k)
    std::cout << "  device " << k + 1 << ": " << platform::os::to_utf8(dlg.pm_devices[k]->GetWindowText())
              << (static_cast<int>(k) < ResNum ? " (resistive)" : " (PCT)") << "\n";
  if (folder) saved = PictureEveryPage(dlg, folder) && saved;
  dlg.DestroyWindow();
  app.End();
  return saved ? 0 : 1;
}

}  // namespace

int main([[maybe_unused]] int argc, [[maybe_unused]] char** argv) {
  if (const int code = platform::require_machine("Velmora")) return code;
  ui::SetAppName(L"Velmora");
#ifdef VELMORA_HAVE_QT
  ui::qt::Install(argc, argv);
#elif defined(VELMORA_HAVE_WIN32)
  ui::win32::Install();
#endif
  const char* file = std::getenv("VELMORA_SCREENSHOT");
  const char* folder = std::getenv("VELMORA_SCREENSHOT_DIR");
  if (file || folder) return Screenshot(file, folder);
  CTestListApp app;
  app.InitInstance();
  return 0;
}
