// The installer's steps: wait for pending device installations, list the
// distinct mouse hardware ids of the PCT controllers and update their drivers
// from the package beside the program.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace capfltsetup {

inline constexpr std::uint32_t kPendingWaitMs = 5000;
inline constexpr const char* kPackage = "capfilt.inf";

// Mouse hardware ids of controllers 0 .. count-1; an id is left out when one
// already listed contains it.
std::vector<std::string> distinct_mouse_ids(int controller_count);

// 0 failed, 1 installed, 2 installed with a restart required.
int update_drivers(const std::string& hardware_id, const std::filesystem::path& package);

// The whole run; the program's exit code: 0 when nothing was attempted, else
// 1 + the result of the last update.
int install_filter_driver();

}  // namespace capfltsetup
