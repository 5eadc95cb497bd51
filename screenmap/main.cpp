// capscreenmap: binds each touched panel to the display it was touched on.
#include "map_tool.h"
#include "platform/startup.h"
#include "ui/app.h"
#ifdef VELMORA_HAVE_QT
#include "ui/qt_backend.h"
#elif defined(VELMORA_HAVE_WIN32)
#include "ui/win32_backend.h"
#endif

int main([[maybe_unused]] int argc, [[maybe_unused]] char** argv) {
  if (const int code = platform::require_machine("capscreenmap")) return code;
  ui::SetAppName(L"capscreenmap");
#ifdef VELMORA_HAVE_QT
  ui::qt::Install(argc, argv);
#elif defined(VELMORA_HAVE_WIN32)
  ui::win32::Install();
#endif
  screenmap::MapTool tool;
  return tool.Run();
}
