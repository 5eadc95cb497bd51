// Driver models behind the control devices (\\.\CapFiltCtl, ...). A model
// registers itself by device name; its device exists only while its driver is
// installed in the machine ("drivers" state). Each request is logged (kind
// "control") and the model's state is kept in the machine store.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/control_device.h"

namespace sim::control {

using Handler = std::function<platform::control_device::Reply(
    nlohmann::json& state, std::uint32_t code, std::span<const std::uint8_t> input, std::size_t output_size)>;

struct Model {
  std::string device_name;  // "\\.\CapFiltCtl"
  std::string driver;       // name in the machine's installed drivers
  Handler handle;
};

// Call from a static initialiser in the model's source file:
//   const bool registered = (sim::control::register_model({...}), true);
void register_model(Model model);

bool driver_installed(std::string_view driver);
void set_driver_installed(std::string_view driver, bool installed);
// The persistent state of a model (an object; empty until its first request).
nlohmann::json model_state(std::string_view device_name);
void set_model_state(std::string_view device_name, const nlohmann::json& state);
// The model registered for a device name (case-insensitive), or nullptr.
const Model* find_model(std::string_view device_name);

}  // namespace sim::control
