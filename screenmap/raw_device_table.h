// The touch controller collections that a raw-input record can come from,
// each with the controller it belongs to.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace screenmap {

enum class PanelKind : std::uint8_t { Pct = 1, Resistive = 2 };

struct RawDevice {
  std::uint64_t handle = 0;
  std::uint8_t number = 0;  // index in caplib's table or reslib's list
  PanelKind kind = PanelKind::Pct;
};

// True when the upper-case device name carries the hardware id of a touch
// controller the tool knows.
bool IsTouchControllerName(const std::string& upper_name);

class RawDeviceTable {
 public:
  // Room for nine controllers of each family with all their collections.
  static constexpr std::size_t kCapacity = 64;

  // Rebuilds the table from the raw-input device list; only families with
  // controllers are asked about a device.
  void Build(int pct_panels, int resistive_panels);
  std::span<const RawDevice> Devices() const { return {devices_.data(), count_}; }

 private:
  void Append(std::uint64_t handle, unsigned number, PanelKind kind);

  std::array<RawDevice, kCapacity> devices_{};
  std::size_t count_ = 0;
};

}  // namespace screenmap
