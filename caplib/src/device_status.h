// The status rules of the device checks: what one physical device's
// collections say about its stack, and how the statuses of all devices
// combine into the check's result.
#pragma once
#include <span>

#include "physical_devices.h"

namespace caplib {

inline constexpr const char* kInputConfigurationText = "Microsoft Input Configuration Device";
inline constexpr const char* kMouseDriverText = "Ambrel PCT Touch Mouse Driver";
inline constexpr const char* kHidMouseText = "HID-compliant mouse";

struct OsInfo {
  int code = 0;
  bool server = false;
  // Systems whose configuration collection is accepted whatever its driver.
  bool accepts_configuration() const { return code == 2003 || server; }
};

// Status codes of one device and of a whole check.
enum Status : int {
  kNoDevice = -1,
  kUndecided = 0,
  kComplete = 1,
  kWrongHidDriver = 2,
  kRemoveFilterDriver = 3,
  kSetHybrid = 4,
  kInstallFilterDriver = 5,
  kRedetectUsb = 6,
};

// CheckPCTDevice's rules (statuses 0-6) and CheckPCTDeviceDesc's (0-3).
int device_status(const PhysicalDevice& device, const OsInfo& os);
int device_desc_status(const PhysicalDevice& device, const OsInfo& os);
// Both checks' rule where the platform has no driver stack to inspect or
// repair: complete once every collection opened and gave its usages, else
// undecided.
int found_status(const PhysicalDevice& device, const OsInfo& os);

// Combines per-device statuses in table order; -1 when there is none.
// combine_statuses stops at 3 or 6, combine_desc_statuses at 3.
int combine_statuses(std::span<const int> statuses);
int combine_desc_statuses(std::span<const int> statuses);

// The rule "the description occurs within the fixed text"; an empty
// description occurs within every text.
bool description_within(std::string_view description, std::string_view text);

}  // namespace caplib
