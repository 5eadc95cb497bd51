// The resident service's part in resistive scans: once the rescan or the sound
// update it was asked for is done, it signals "VelmoraScanDevice".
#include "platform/sync.h"
#include "resistive_model.h"

namespace sim::resistive {

void service_received(std::string_view window_title, std::uint32_t message) {
  if (window_title != "velmoraservice") return;
  if (message != kServiceRescanMessage && message != kServiceSoundMessage) return;
  if (auto event = platform::sync::Event::open("VelmoraScanDevice")) event->signal();
}

}  // namespace sim::resistive
