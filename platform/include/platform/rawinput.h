// Raw input: the device list, device names, registration and input records.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::rawinput {

enum class Type : std::uint32_t { Mouse = 0, Keyboard = 1, Hid = 2 };

struct DeviceEntry {
  std::uint64_t handle = 0;
  Type type = Type::Hid;
};

// Whether the suite can have the panels' input at all; on Linux it is the desktop's.
bool available();

std::optional<std::vector<DeviceEntry>> devices();
std::optional<std::string> device_name(std::uint64_t handle);  // the collection's interface path

struct Record {
  std::uint64_t device = 0;
  Type type = Type::Hid;
};

// Registers the caller for input of a usage page and usage.
bool register_for(std::uint16_t usage_page, std::uint16_t usage);
// Ends every registration (the target window is gone); input waiting then is
// dropped, and a later registration counts only touches after it.
void unregister_all();
// Next waiting input record, if any.
std::optional<Record> next_record();

}  // namespace platform::rawinput
