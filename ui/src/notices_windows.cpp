// On Windows the system itself sends WM_DEVICECHANGE and WM_DISPLAYCHANGE to
// every top-level window; the native backend hands them to the layer's
// windows as they arrive, so the loop has nothing of its own to deliver.

#include "loop.h"

namespace ui::detail {

void ListenForNotices() {}

bool DeliverNotices() { return false; }

}  // namespace ui::detail
