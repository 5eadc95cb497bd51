// plug, unplug, replug, touch, fault.
#include <iostream>

#include "command.h"
#include "sim/control_models.h"
#include "sim/faults.h"
#include "sim/hardware.h"
#include "sim/store.h"
#include "sim/touch.h"

namespace velmora_sim {
namespace {

using nlohmann::json;

// std::stoull with base 16 accepts an optional 0x prefix. The whole text must be consumed and the
// value must fit 32 bits. For example, "1A2B" gives 0x1A2B, while "12g" stops after two characters
// and fails. Out-of-range and invalid input from stoull end in the same CommandError.
std::uint32_t parse_hex_number(const std::string& text, const char* what) {
  try {
    std::size_t used = 0;
    const unsigned long long v = std::stoull(text, &used, 16);
    if (used == text.size() && v <= 0xFFFFFFFFull) return static_cast<std::uint32_t>(v);
  } catch (const std::exception&) {
  }
  throw CommandError(std::string("bad ") + what + " \"" + text + "\" (hexadecimal)");
}

// Empty items are dropped, so "vendor,,pen," gives {"vendor", "pen"}.
std::vector<std::string> split_list(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  for (std::string item; std::getline(in, item, ',');)
    if (!item.empty()) out.push_back(item);
  return out;
}

// The flash of the controller unplugged last, for a controller plugged in again.
json kept_flash() {
  // Walks the records from the end and takes the first unplugged PCT found. A firmware without a
  // flash key yields null.
  const auto all = sim::hardware::records();
  for (auto it = all.rbegin(); it != all.rend(); ++it)
    if ((*it)["kind"] == "pct" && !(*it)["attached"].get<bool>()) return (*it)["firmware"].value("flash", json());
  throw CommandError("--flash keep: no unplugged PCT controller to take the flash from");
}

// Options are kept as the text given and parsed in pct_entry, so a bad value becomes a
// CommandError raised while the callback runs.
struct PctOptions {
  std::string firmware_id, pid, flash = "empty", collections;
  bool no_mouse = false;
};

json pct_entry(const PctOptions& o) {
  json entry{{"kind", "pct"}};
  json firmware = json::object();
  if (!o.firmware_id.empty()) firmware["firmware_id"] = parse_hex_number(o.firmware_id, "firmware id");
  // The product id is cut to 16 bits, so "1FFFF" gives 0xFFFF.
  if (!o.pid.empty()) entry["pid"] = parse_hex_number(o.pid, "product id") & 0xFFFF;
  // With "empty" the firmware has no flash key at all; any value other than empty or keep fails.
  if (o.flash == "keep")
    firmware["flash"] = kept_flash();
  else if (o.flash != "empty")
    throw CommandError("bad --flash \"" + o.flash + "\" (empty or keep)");
  // By default the stack a current controller presents, which the library rates
  // complete once its filter driver is in: plugged, it gets its button within
  // the monitor's pass and the window's timer.
  std::vector<std::string> collections = o.collections.empty()
                                             ? std::vector<std::string>{"digitizer", "configuration", "mouse", "pen"}
                                             : split_list(o.collections);
  // std::erase removes every "mouse" entry, both from the default list and from a list given with
  // --collections.
  if (o.no_mouse) std::erase(collections, "mouse");
  entry["collections"] = collections;
  entry["firmware"] = firmware;
  return entry;
}

// Prints the new device id. Store errors become CommandError, so main reports them as a failed
// command.
void plug(const json& entry) {
  require_machine();
  try {
    std::cout << sim::hardware::plug(entry) << "\n";
  } catch (const sim::StoreError& e) {
    throw CommandError(e.what());
  }
}

// The target "os" takes only extended-version-fails or clear. Every other id goes to set_fault,
// which fills reason when it refuses.
void fault(const std::string& id, const std::string& name) {
  require_machine();
  if (id == "os") {
    if (name != "extended-version-fails" && name != "clear")
      throw CommandError("unknown os fault \"" + name + "\" (extended-version-fails, clear)");
    sim::faults::set_extended_version_fails(name == "extended-version-fails");
    return;
  }
  std::string reason;
  if (!sim::hardware::set_fault(id, name, reason)) throw CommandError(reason);
}

}  // namespace

void add_device_commands(CLI::App& app) {
  auto* plug_cmd = app.add_subcommand("plug", "Attach a controller; prints its device id");
  plug_cmd->require_subcommand(1);
  // The options must outlive this function: CLI11 writes into them during parse, and the
  // capture-less callbacks read them afterwards.
  static PctOptions pct;
  auto* pct_cmd = plug_cmd->add_subcommand("pct", "A PCT controller (vendor 0x2575)");
  pct_cmd->add_option("--firmware-id", pct.firmware_id, "Firmware id, hexadecimal");
  pct_cmd->add_option("--pid", pct.pid, "USB product id, hexadecimal");
  pct_cmd->add_option("--flash", pct.flash, "empty, or keep the flash of the controller unplugged last");
  pct_cmd->add_flag("--no-mouse", pct.no_mouse, "Without the mouse collection");
  pct_cmd->add_option("--collections", pct.collections,
                      "Comma-separated: vendor,digitizer,mouse,configuration,pen (in list order); "
                      "default digitizer,configuration,mouse,pen");
  pct_cmd->callback([] { plug(pct_entry(pct)); });

  // Static for the same reason as pct; they are read only by the resistive callback.
  static std::string bus, port, res_name, sensor;
  static bool filter = false;
  auto* res_cmd = plug_cmd->add_subcommand("resistive", "A resistive controller");
  res_cmd->add_option("--bus", bus, "usb or rs232")->required();
  res_cmd->add_option("--port", port, "rs232: COM1 to COM256 (default: the lowest free port)");
  res_cmd->add_option("--name", res_name, "Controller name");
  res_cmd->add_option("--sensor", sensor, "Sensor type, 81..86");
  res_cmd->add_flag("--filter", filter, "With the resistive filter driver installed");
  res_cmd->callback([] {
    json controller = json::object();
    if (!res_name.empty()) controller["name"] = res_name;
    if (!sensor.empty()) controller["sensor"] = sensor;
    controller["filter"] = filter;
    json entry{{"kind", "resistive"}, {"bus", bus}, {"controller", controller}};
    if (!port.empty()) {
      // The port check runs after parsing, in the callback, so it raises a CommandError rather
      // than a parse error.
      if (bus != "rs232") throw CommandError("--port is for --bus rs232");
      entry["port"] = port;
    }
    plug(entry);
    // The driver is marked installed only after plug returned, because a failed plug throws first.
    if (filter) sim::control::set_driver_installed("ResFilt", true);
  });

  // unplug, replug, touch and fault all bind their ID to this one string.
  static std::string id, fault_name;
  auto* unplug_cmd = app.add_subcommand("unplug", "Detach a controller");
  unplug_cmd->add_option("ID", id)->required();
  unplug_cmd->callback([] {
    require_machine();
    // Both the missing and the already-unplugged case are checked here before
    // sim::hardware::unplug is called, each with its own message.
    const auto record = sim::hardware::record(id);
    if (!record) throw CommandError("no device \"" + id + "\"");
    if (!(*record)["attached"].get<bool>()) throw CommandError("device \"" + id + "\" is already unplugged");
    sim::hardware::unplug(id);
  });

  auto* replug_cmd = app.add_subcommand("replug", "Attach an unplugged resistive controller again, powered up afresh");
  replug_cmd->add_option("ID", id)->required();
  replug_cmd->callback([] {
    require_machine();
    std::string reason;
    if (!sim::hardware::replug(id, reason)) throw CommandError(reason);
  });

  auto* touch_cmd = app.add_subcommand("touch", "Touch a panel (a raw-input record from its digitizer)");
  touch_cmd->add_option("ID", id)->required();
  touch_cmd->callback([] {
    require_machine();
    std::string reason;
    if (!sim::touch(id, reason)) throw CommandError(reason);
  });

  // The device faults are passed on as written; set_fault decides which are valid and gives the
  // reason when one is not.
  auto* fault_cmd = app.add_subcommand(
      "fault", "Set a fault: ID fail-next=N | unplug-at=N | refuse-mode-switch | bad-checksum | clear; "
               "os extended-version-fails | clear");
  fault_cmd->add_option("ID", id)->required();
  fault_cmd->add_option("FAULT", fault_name)->required();
  fault_cmd->callback([] { fault(id, fault_name); });
}

}  // namespace velmora_sim
