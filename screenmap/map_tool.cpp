/*
 * Runs the mapping tool: Start takes a named mutex, prepares both controller libraries and opens
 * the window, and Run enters the message loop only when Start returned no exit code.
 */
#include "map_tool.h"

#include "panel_libraries.h"
#include "resource.h"
#include "string_table.h"
#include "ui/app.h"

namespace screenmap {
namespace {

constexpr const char* kInstanceName = "capscreenmap_exe";
constexpr std::size_t kClassNameChars = 100;

}  // namespace

std::optional<int> MapTool::Start() {
  bool already_running = false;
  instance_ = platform::sync::NamedMutex::create(kInstanceName, already_running);
  if (already_running) return kAlreadyRunning;

  std::wstring class_name = LoadResourceString(IDS_WINDOW_CLASS, kClassNameChars);
  PanelCounts panels;
  panels.pct = pct::Start();
  panels.resistive = res::Start();
  // With no controllers, or no displays, the program ends with 0 before any window exists.
  if (panels.pct == 0 && panels.resistive == 0) return 0;
  const int displays = pct::Displays();
  if (displays == 0) return 0;

  window_ = std::make_unique<MapWindow>(std::move(class_name), panels, displays);
  if (!window_->CreateOnFirstDisplay()) return 0;
  return std::nullopt;
}

int MapTool::Run() {
  if (const auto exit_code = Start()) return *exit_code;
  return ui::RunMessageLoop();
}

}  // namespace screenmap
