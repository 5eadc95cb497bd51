// Change notices: every program that listens hears when the machine's devices
// (plugging, removal, enabling, driver installation) or its displays (layout,
// orientation) changed, whichever process changed them. The dialog layer turns
// them into WM_DEVICECHANGE and WM_DISPLAYCHANGE for its top-level windows.
#pragma once
#include <functional>

namespace platform::notices {

struct Changes {
  bool devices = false;
  bool displays = false;
  bool any() const { return devices || displays; }
};

// Starts listening on the current machine, or moves there when the machine is
// another one now (what arrived for the old machine is dropped). Listening
// costs nothing while nothing changes. `wake` runs on any thread, also inside
// the changing call of this process, whenever take() has news: it must only
// wake the taker, never call take() itself. Without a machine it does nothing.
void listen(std::function<void()> wake);

// What reached this process since the last take(): its own completed changes
// and every notice another process had sent before this call. Never blocks.
Changes take();

}  // namespace platform::notices
