// The program around the window: one instance at a time, the libraries
// prepared, the window shown when there is something to map.
#pragma once
#include <memory>
#include <optional>

#include "map_window.h"
#include "platform/sync.h"

namespace screenmap {

class MapTool {
 public:
  static constexpr int kAlreadyRunning = 1;

  // Shows the window; otherwise the program's exit code.
  std::optional<int> Start();
  // Start, then the message loop until the window is gone; the exit code.
  int Run();

  MapWindow* Window() const { return window_.get(); }

 private:
  std::unique_ptr<platform::sync::NamedMutex> instance_;
  std::unique_ptr<MapWindow> window_;
};

}  // namespace screenmap
