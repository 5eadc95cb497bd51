// Control devices: a request reaches the registered driver model while its
// driver is installed.
#include "platform/control_device.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <mutex>
#include <vector>

#include "change_notices.h"
#include "device_time.h"
#include "sim/control_models.h"
#include "sim/events.h"
#include "sim/store.h"

namespace sim::control {
namespace {

// Every registered driver model, with the mutex guarding both registration and lookup.
struct Registry {
  std::mutex mutex;
  std::vector<Model> models;
};

Registry& registry() {
  // The registry is never deleted, so it stays usable throughout static initialisation and exit.
  static Registry* r = new Registry;  // registered into from other files' static initialisers
  return *r;
}

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// State is keyed by the lowercased device name, so names that differ only in case share one state.
std::string state_name(std::string_view device_name) { return "control:" + lower(device_name); }

}  // namespace

void register_model(Model model) {
  std::lock_guard lock(registry().mutex);
  registry().models.push_back(std::move(model));
}

// Matching ignores case. The pointer refers into the vector, so it stays valid only while no
// further model is registered.
const Model* find_model(std::string_view device_name) {
  std::lock_guard lock(registry().mutex);
  for (const Model& m : registry().models)
    if (lower(m.device_name) == lower(device_name)) return &m;
  return nullptr;
}

bool driver_installed(std::string_view driver) {
  Transaction tx(Transaction::Mode::Read);
  // A driver absent from the "drivers" state counts as not installed.
  return tx.state("drivers").value(std::string(driver), false);
}

void set_driver_installed(std::string_view driver, bool installed) {
  Transaction tx;
  nlohmann::json drivers = tx.state("drivers");
  if (!drivers.is_object()) drivers = nlohmann::json::object();
  // The devices notice is raised only when the flag actually flips. It is tied to tx, so it goes
  // out only on commit.
  if (drivers.value(std::string(driver), false) != installed) notices::changed(tx, notices::Change::Devices);
  if (installed)
    drivers[std::string(driver)] = true;
  else
    drivers.erase(std::string(driver));
  tx.set_state("drivers", drivers);
  tx.commit();
}

void set_model_state(std::string_view device_name, const nlohmann::json& state) {
  Transaction tx;
  tx.set_state(state_name(device_name), state);
  tx.commit();
}

// Missing or non-object state reads as an empty object, which a handler can fill in.
nlohmann::json model_state(std::string_view device_name) {
  Transaction tx(Transaction::Mode::Read);
  nlohmann::json state = tx.state(state_name(device_name));
  return state.is_object() ? state : nlohmann::json::object();
}

}  // namespace sim::control

namespace platform::control_device {

bool available() { return true; }

// A handle opens only for a registered name whose driver is installed right now. Any exception
// yields an empty handle.
Handle open(const std::string& name) {
  try {
    const auto* model = sim::control::find_model(name);
    if (!model || !sim::control::driver_installed(model->driver)) return Handle();
    return Handle(model->device_name);
  } catch (const std::exception&) {
    return Handle();
  }
}

Reply request(const Handle& handle, std::uint32_t code, std::span<const std::uint8_t> input, std::size_t output_size) {
  if (!handle) return {};
  // The whole request, store access included, counts as device CPU time.
  const sim::DeviceTime device_time;
  try {
    const auto* model = sim::control::find_model(handle.name());
    // Opened before the checks, so the installed check, the state read, the write-back and the
    // event all fall within this transaction's scope. An early return or an exception leaves it
    // uncommitted.
    sim::Transaction tx;
    // Checked again here because the driver may have been uninstalled since the handle was opened.
    if (!model || !sim::control::driver_installed(model->driver)) return {};
    nlohmann::json state = sim::control::model_state(model->device_name);
    Reply reply = model->handle(state, code, input, output_size);
    // Output is cut to the caller's size, and the event below logs the cut output.
    if (reply.output.size() > output_size) reply.output.resize(output_size);
    sim::control::set_model_state(model->device_name, state);
    char head[16];
    // The control code is logged as eight uppercase hex digits, for example 002200B8.
    std::snprintf(head, sizeof head, "%08X", code);
    sim::append_event("control", model->device_name,
                      std::string(head) + " in " + sim::hex_bytes(input) + " out " + sim::hex_bytes(reply.output) +
                          (reply.ok ? "" : " failed"));
    tx.commit();
    return reply;
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace platform::control_device
