// The machine's change notices as Windows broadcasts them: WM_DEVICECHANGE
// (DBT_DEVNODES_CHANGED) and WM_DISPLAYCHANGE to every top-level window, on
// the GUI thread, from the message loop.

#include "loop.h"
#include "platform/display.h"
#include "platform/notices.h"
#include "ui/app.h"
#include "ui/backend.h"

namespace ui::detail {
namespace {

// WM_DISPLAYCHANGE's parameters: colour depth, and the primary display's size.
LParam PrimarySize() {
  for (const auto& monitor : platform::display::monitors()) {
    if (!monitor.primary) continue;
    const auto width = static_cast<std::uint16_t>(monitor.rect.right - monitor.rect.left);
    const auto height = static_cast<std::uint16_t>(monitor.rect.bottom - monitor.rect.top);
    return static_cast<LParam>(width | (static_cast<std::uint32_t>(height) << 16));
  }
  return 0;
}

constexpr WParam kBitsPerPixel = 32;

// Windows destroyed by an earlier window's handler receive nothing.
void SendToTopLevel(unsigned msg, WParam wparam, LParam lparam) {
  for (Window::Handle handle : TopLevelHandles())
    if (Window* window = Find(handle)) window->WindowProc(msg, wparam, lparam);
}

}  // namespace

void ListenForNotices() {
  platform::notices::listen([] { CurrentBackend().Wake(); });
  // What changed before the program had a window is news for no one.
  if (TopLevelHandles().size() == 1) platform::notices::take();
}

bool DeliverNotices() {
  const platform::notices::Changes changes = platform::notices::take();
  if (changes.devices) SendToTopLevel(WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
  if (changes.displays) SendToTopLevel(WM_DISPLAYCHANGE, kBitsPerPixel, PrimarySize());
  return changes.any();
}

}  // namespace ui::detail
