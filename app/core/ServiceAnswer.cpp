/*
 * Waits on the named scan event only for a taken request, then resets the event.
 */
#include "ServiceAnswer.h"

#include "platform/sync.h"

void AwaitServiceAnswer(int taken, std::uint32_t timeout_ms) {
  if (!taken) return;
  auto event = platform::sync::Event::open("VelmoraScanDevice");
  if (!event) return;
  event->wait(timeout_ms);
  event->reset();
}
