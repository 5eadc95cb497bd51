// The resident service answers the requests it takes (a rescan, a sound
// update) by signalling "VelmoraScanDevice".
#pragma once
#include <cstdint>

// Waits up to timeout_ms for that answer and resets the event. A request that
// no service took (`taken` 0: no service window, as on a machine without the
// service or on Linux) gets no answer, so nothing is waited for.
void AwaitServiceAnswer(int taken, std::uint32_t timeout_ms);
