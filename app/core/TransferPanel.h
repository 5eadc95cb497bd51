// The panel a touch-information transfer runs on. reslib names a panel by its
// index, and an index names the same panel only until the library's panel
// list is rebuilt; a rebuild of the device buttons or a new selection makes
// another controller active. Each of these ends the hold first: the panel
// gets its report mode back while its index still names it, and the
// transfer, which finds its hold gone at its next tick, stops without
// touching another panel. Every function takes the library lock, so a
// rescan on the monitor thread waits for a tick's exchange and ends the hold
// between two ticks.
#pragma once
#include <optional>

namespace transfer_panel {

// Holds panel `index` for a transfer, ending any earlier hold.
void Hold(int index);
// The held panel's index; nullopt once the hold has ended.
std::optional<int> Held();
// Switches the held panel to report mode 3 for the transfer, keeping the mode
// it had; a mode that cannot be read is not given back later.
void EnterReportMode3();
// Gives the held panel the report mode it had before EnterReportMode3.
void LeaveReportMode3();
// Leaves report mode 3 and ends the hold; nothing happens without a hold.
void Release();

}  // namespace transfer_panel
