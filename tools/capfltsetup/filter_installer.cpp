/*
 * Installs the PCT filter driver. It first waits for pending device installations and initialises
 * caplib. It then collects the distinct mouse hardware ids of the attached controllers and updates
 * the driver of each from the package in the program's directory. The exit code is 0 when the run
 * stops early, otherwise 1 plus the result of the last update.
 */
#include "filter_installer.h"

#include <array>

#include <platform/devices.h>
#include <platform/process.h>

#include "caplib/caplib.h"

namespace capfltsetup {

std::vector<std::string> distinct_mouse_ids(int controller_count) {
  std::vector<std::string> ids;
  for (int i = 0; i < controller_count; ++i) {
    std::array<char, 520> buffer{};
    GetPCTMouseVidPid(i, buffer.data());
    // Forcing the final byte to zero bounds the string, whatever the library writes into the
    // 520-byte buffer.
    buffer.back() = '\0';
    const std::string id(buffer.data());
    bool known = false;
    // A substring match, so an id contained in an id already listed is dropped as a duplicate.
    for (const auto& listed : ids) known = known || listed.find(id) != std::string::npos;
    if (i == 0 || !known) ids.push_back(id);
  }
  return ids;
}

int update_drivers(const std::string& hardware_id, const std::filesystem::path& package) {
  const auto result = platform::devices::update_driver(hardware_id, package, true);
  if (!result.ok) return 0;
  return result.reboot_required ? 2 : 1;
}

int install_filter_driver() {
  using platform::devices::PendingResult;
  if (platform::devices::wait_for_installations(kPendingWaitMs) == PendingResult::StillPending) return 0;
  InitialPCTReslib(1, 1);
  const int controllers = GetPCTTouchPanels();
  // A count of zero or below means no controllers, so the run attempts nothing and returns 0.
  if (controllers <= 0) return 0;
  const std::filesystem::path package = platform::process::own_directory() + kPackage;
  int last = 0;
  // Only the last update's result is kept: updates returning 2 and then 1 give an exit code of 2.
  for (const auto& id : distinct_mouse_ids(controllers)) last = update_drivers(id, package);
  return 1 + last;
}

}  // namespace capfltsetup
