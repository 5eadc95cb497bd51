// No change notices reach the suite on Linux; the settings program's device
// monitor finds plugged and unplugged controllers by its own passes.
#include "platform/notices.h"

namespace platform::notices {

void listen(std::function<void()>) {}
Changes take() { return {}; }

}  // namespace platform::notices
