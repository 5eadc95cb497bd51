// The physical-device table: one entry per controller (per unique id), with
// the HID collections seen for it, rebuilt by each device check.
#pragma once
#include <array>
#include <cstdint>

#include "controller_table.h"

namespace caplib {

inline constexpr int kMaxPhysicalDevices = 9;
inline constexpr int kMaxCollections = 5;

struct CollectionEntry {
  std::int32_t opened = 0;
  Text<260> description;
  std::uint32_t usage_page = 0, usage = 0;  // 0 when the collection could not be opened or read
  Text<260> hardware_id;                   // first hardware id, upper case (full scan only)
};

struct PhysicalDevice {
  Text<260> unique_id;
  std::uint8_t collection_count = 0;  // collections seen; the first kMaxCollections are kept
  std::int32_t status = 0;
  std::int32_t class1 = 0;
  std::array<CollectionEntry, kMaxCollections> collections{};

  int kept_collections() const { return collection_count < kMaxCollections ? collection_count : kMaxCollections; }
};

struct PhysicalTable {
  std::array<PhysicalDevice, kMaxPhysicalDevices> devices{};
  int count = 0;
};

PhysicalTable& physical_table();

// Rebuilds the table from the present HID interfaces of vendor 0x2575 and
// sets each entry's class-1 flag; the physical count follows. False when the
// interface list cannot be created (the table is then empty).
bool scan_physical_devices(bool with_hardware_ids);

// 1 when a controller of the controller table whose unique id occurs in the
// entry's unique id has protocol class 1.
std::int32_t class1_flag(const PhysicalDevice& device);

// The entry whose unique id occurs in unique_id, or null.
PhysicalDevice* physical_device_for(std::string_view unique_id);

}  // namespace caplib
