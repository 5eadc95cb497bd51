// Controller records: plugging from profile entries, changes, unplugging, faults.
#include "sim/hardware.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <random>
#include <set>

#include "change_notices.h"
#include "json_number.h"
#include "pct_firmware.h"
#include "resistive_model.h"
#include "sim/store.h"

namespace sim::hardware {
namespace {

using nlohmann::json;

// Gives the HID usage page, usage and report lengths for one named collection.
struct CollectionKind {
  const char* name;
  std::uint16_t usage_page, usage, input_length, output_length, feature_length;
};

// Feature lengths: the vendor collection carries every vendor report; the
// digitizer collection carries them too for controllers without one.
constexpr CollectionKind kCollectionKinds[] = {
    {"vendor", 0xFF00, 0x8801, 64, 64, 64}, {"digitizer", 0x0D, 0x04, 64, 0, 64},
    {"mouse", 0x01, 0x02, 8, 0, 0},         {"configuration", 0x0D, 0x0E, 0, 0, 8},
    {"pen", 0x0D, 0x02, 10, 0, 0},
};

// Searches linearly by exact name and returns nullptr for an unknown one, which make_collections
// turns into an error.
const CollectionKind* collection_kind(std::string_view name) {
  for (const auto& kind : kCollectionKinds)
    if (name == kind.name) return &kind;
  return nullptr;
}

// The pattern must take exactly one unsigned long long; longer results are cut to 63 characters.
std::string format(const char* pattern, std::uint64_t value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, pattern, static_cast<unsigned long long>(value));
  return buffer;
}

// Each thread has its own seeded generator; shifting right one bit keeps the value non-negative in
// int64.
std::int64_t fresh_version() {
  static thread_local std::mt19937_64 generator{std::random_device{}()};
  return static_cast<std::int64_t>(generator() >> 1);
}

// A collection is named ("mouse") or described ({"name": "mouse",
// "description": "..."}); a description replaces the one its driver gives.
json make_collections(Transaction& tx, const json& entries) {
  // Every collection takes the next value of the transaction's "pdo" counter, printed as eight hex
  // digits after \Device\.
  json collections = json::array();
  for (const auto& entry : entries) {
    const json name = entry.is_object() ? entry.value("name", json()) : entry;
    const CollectionKind* kind = name.is_string() ? collection_kind(name.get<std::string>()) : nullptr;
    // A non-string or unknown name throws with the entry dumped, so the whole plug fails.
    if (!kind) throw StoreError("unknown collection " + entry.dump());
    json collection{{"name", kind->name},
                    {"usage_page", kind->usage_page},
                    {"usage", kind->usage},
                    {"input_length", kind->input_length},
                    {"output_length", kind->output_length},
                    {"feature_length", kind->feature_length},
                    {"pdo", format("\\Device\\%08llx", tx.next_counter("pdo", 0x6b))}};
    if (entry.is_object() && entry.contains("description")) {
      if (!entry["description"].is_string()) throw StoreError("collection description is not text: " + entry.dump());
      collection["description"] = entry["description"];
    }
    collections.push_back(collection);
  }
  return collections;
}

// The id comes from the entry, or else from the prefix plus the next counter value. vid, pid and
// rev fall back to the given defaults. A new record starts attached, with empty removed and
// disabled lists and zeroed fault counters.
json base_record(Transaction& tx, const json& entry, const char* prefix, std::uint16_t vendor, std::uint16_t product) {
  const std::string id = entry.contains("id") ? entry["id"].get<std::string>()
                                              : prefix + std::to_string(tx.next_counter(prefix, 1));
  json record{{"id", id},
              {"kind", entry.value("kind", "")},
              {"vid", json_number(entry, "vid", vendor)},
              {"pid", json_number(entry, "pid", product)},
              {"rev", json_number(entry, "rev", 0x0100)},
              {"attached", true},
              {"removed", json::array()},
              {"disabled", json::array()},
              {"faults", {{"fail_next", 0}, {"unplug_at", 0}, {"exchanges", 0}}},
              {"problems", entry.value("problems", json::object())}};
  return record;
}

json pct_record(Transaction& tx, const json& entry) {
  json record = base_record(tx, entry, "pct", kPctVendor, 0x0101);
  record["bus"] = "usb";
  record["usb_instance"] = format("5&%08llX&0&", tx.next_counter("usb_hub", 0x1A2B3C4D)) + "1";
  record["hid_prefix"] = format("7&%08llX&0&", tx.next_counter("hid_prefix", 0x2A3B4C5D));
  record["usb_pdo"] = format("\\Device\\USBPDO-%llu", tx.next_counter("usb_pdo", 1));
  // With no collections given, a PCT controller gets vendor, digitizer and mouse; its USB instance
  // ends in "1", where a resistive USB panel's ends in "2".
  record["collections"] = make_collections(tx, entry.value("collections", json{"vendor", "digitizer", "mouse"}));
  record["firmware"] = sim::pct::new_firmware(entry.value("firmware", json::object()));
  return record;
}

// COM ports that attached panels occupy.
std::set<std::string> ports_in_use(Transaction& tx) {
  // Every record is parsed, but only attached ones hold a port, so an unplugged panel's port can
  // be taken again.
  std::set<std::string> used;
  auto st = tx.prepare("SELECT record FROM devices");
  while (st.step()) {
    const json r = json::parse(st.column_text(0));
    if (r.contains("port") && r.value("attached", false)) used.insert(r["port"].get<std::string>());
  }
  return used;
}

// The port an RS-232 panel is plugged into: the one asked for ("COM1" to
// "COM256", any case) when it is free, else the lowest free one.
std::string serial_port(Transaction& tx, const json& entry) {
  // With no port asked for, the lowest free number is used: if COM1 and COM2 are held, the result
  // is COM3.
  const auto used = ports_in_use(tx);
  if (!entry.contains("port")) {
    int n = 1;
    while (used.count("COM" + std::to_string(n))) ++n;
    return "COM" + std::to_string(n);
  }
  // A non-string port such as 3 is dumped to "3", which then fails the COM check below.
  const std::string asked = entry["port"].is_string() ? entry["port"].get<std::string>() : entry["port"].dump();
  std::string port = asked;
  std::transform(port.begin(), port.end(), port.begin(), [](unsigned char c) { return std::toupper(c); });
  const std::string digits = port.size() > 3 ? port.substr(3) : "";
  // Allows one to three digits with no leading zero. Together with the 256 bound this gives COM1
  // to COM256, so "com07" and "COM257" are rejected, and stoi never sees more than three digits.
  const bool numbered = !digits.empty() && digits.size() <= 3 && digits[0] != '0' &&
                        digits.find_first_not_of("0123456789") == std::string::npos;
  if (!port.starts_with("COM") || !numbered || std::stoi(digits) > 256)
    throw StoreError("bad port \"" + asked + "\" (COM1 to COM256)");
  // The check runs after upper-casing, so "com3" clashes with a held COM3.
  if (used.count(port)) throw StoreError("port " + port + " is in use");
  return port;
}

json resistive_record(Transaction& tx, const json& entry) {
  const std::string bus = entry.value("bus", "usb");
  if (bus != "usb" && bus != "rs232") throw StoreError("unknown bus \"" + bus + "\" (usb or rs232)");
  // An RS-232 panel gets vid and pid 0, and instead of USB names and collections it gets a serial
  // port.
  json record = base_record(tx, entry, "res", bus == "usb" ? kResistiveUsbVendor : 0, bus == "usb" ? 0x0001 : 0);
  record["bus"] = bus;
  record["controller"] = sim::resistive::new_controller(entry.value("controller", json::object()), bus);
  if (bus == "usb") {
    record["usb_instance"] = format("5&%08llX&0&", tx.next_counter("usb_hub", 0x1A2B3C4D)) + "2";
    record["hid_prefix"] = format("7&%08llX&0&", tx.next_counter("hid_prefix", 0x2A3B4C5D));
    record["usb_pdo"] = format("\\Device\\USBPDO-%llu", tx.next_counter("usb_pdo", 1));
    record["collections"] = make_collections(tx, entry.value("collections", json{"vendor", "mouse"}));
  } else {
    record["port"] = serial_port(tx, entry);
    record["collections"] = json::array();
  }
  return record;
}

// The version changes with the record's node fields, which the device tree is
// built from, so that an exchange does not make every process rebuild its tree.
void store(Transaction& tx, const json& record, bool insert, bool tree_changed = true) {
  // When the node fields are unchanged, only the record text is replaced and the version is kept.
  // An insert takes ord = max + 1 (1 for the first), so records() lists devices in plug order.
  if (!tree_changed) {
    tx.prepare("UPDATE devices SET record = ? WHERE id = ?").bind(1, record.dump()).bind(2, record["id"].get<std::string>()).run();
  } else if (insert) {
    tx.prepare("INSERT INTO devices(id, ord, version, record) VALUES(?, (SELECT IFNULL(MAX(ord), 0) + 1 FROM devices), ?, ?)")
        .bind(1, record["id"].get<std::string>())
        .bind(2, fresh_version())
        .bind(3, record.dump())
        .run();
  } else {
    tx.prepare("UPDATE devices SET version = ?, record = ? WHERE id = ?")
        .bind(1, fresh_version())
        .bind(2, record.dump())
        .bind(3, record["id"].get<std::string>())
        .run();
  }
}

// Returns nullopt when no row has this id.
std::optional<json> load(Transaction& tx, std::string_view id) {
  auto st = tx.prepare("SELECT record FROM devices WHERE id = ?");
  st.bind(1, id);
  if (!st.step()) return std::nullopt;
  return json::parse(st.column_text(0));
}

// What a record says about its device nodes: all but the controller's own
// state, which changes with every exchange.
json node_fields(const json& record) {
  // Drops the firmware, controller and faults keys, so changes confined to them do not count as
  // tree changes.
  json fields = json::object();
  for (const auto& [key, value] : record.items())
    if (key != "firmware" && key != "controller" && key != "faults") fields[key] = value;
  return fields;
}

// Accepts 1 to 6 decimal digits with no sign, so the largest value is 999999 and int cannot
// overflow.
bool parse_count(std::string_view text, int& out) {
  if (text.empty() || text.size() > 6) return false;
  out = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  return true;
}

}  // namespace

std::string plug(const json& entry) {
  Transaction tx;
  const std::string kind = entry.value("kind", "");
  json record;
  if (kind == "pct")
    record = pct_record(tx, entry);
  else if (kind == "resistive")
    record = resistive_record(tx, entry);
  else
    throw StoreError("unknown device kind \"" + kind + "\" (pct or resistive)");
  // The duplicate check runs after the record is built, so an explicit id that is already used
  // throws before anything is stored or committed.
  if (load(tx, record["id"].get<std::string>())) throw StoreError("device " + record["id"].dump() + " exists");
  store(tx, record, true);
  // Every successful plug raises the Devices notice.
  notices::changed(tx, notices::Change::Devices);
  tx.commit();
  return record["id"];
}

// Returns every record, attached or not, in ord order.
std::vector<json> records() {
  Transaction tx(Transaction::Mode::Read);
  std::vector<json> out;
  auto st = tx.prepare("SELECT record FROM devices ORDER BY ord");
  while (st.step()) out.push_back(json::parse(st.column_text(0)));
  return out;
}

std::optional<json> record(std::string_view id) {
  Transaction tx(Transaction::Mode::Read);
  return load(tx, id);
}

// Returns false for an unknown id without calling change. Otherwise the version is refreshed and
// the Devices notice raised only when node fields differ: bumping a fault counter does neither,
// while adding to "removed" does both.
bool update(std::string_view id, const std::function<void(json&)>& change) {
  Transaction tx;
  auto current = load(tx, id);
  if (!current) return false;
  const json nodes_before = node_fields(*current);
  change(*current);
  const bool nodes_changed = node_fields(*current) != nodes_before;
  store(tx, *current, false, nodes_changed);
  if (nodes_changed) notices::changed(tx, notices::Change::Devices);
  tx.commit();
  return true;
}

bool unplug(std::string_view id) {
  // The record is kept with attached false, which replug can later undo. Because "attached" is a
  // node field, the tree version changes.
  return update(id, [](json& r) { r["attached"] = false; });
}

// Checks its preconditions in order (record exists, controller is resistive, panel is detached)
// and returns the first failure in reason.
bool replug(std::string_view id, std::string& reason) {
  const auto current = record(id);
  const std::string device = "device \"" + std::string(id) + "\"";
  if (!current) {
    reason = "no " + device;
    return false;
  }
  if (!sim::resistive::is_controller(current->value("controller", json()))) {
    reason = device + " is not a resistive controller";
    return false;
  }
  if (current->value("attached", true)) {
    reason = device + " is attached";
    return false;
  }
  return update(id, [](json& r) {
    r["attached"] = true;
    // Reattaching also powers the controller state up.
    sim::resistive::power_up(r["controller"]);
  });
}

bool set_fault(std::string_view id, std::string_view fault, std::string& reason) {
  const auto equals = fault.find('=');
  // The name is everything before '=', or the whole text when there is none.
  const std::string_view name = fault.substr(0, equals);
  int count = 0;
  const bool counted = name == "fail-next" || name == "unplug-at";
  if (counted && (equals == std::string_view::npos || !parse_count(fault.substr(equals + 1), count))) {
    reason = std::string(name) + " needs a count, e.g. " + std::string(name) + "=3";
    return false;
  }
  // The other names ignore any "=..." suffix, so "clear=5" acts as clear.
  if (!counted && name != "refuse-mode-switch" && name != "bad-checksum" && name != "clear") {
    reason = "unknown fault \"" + std::string(fault) +
             "\" (fail-next=N, unplug-at=N, refuse-mode-switch, bad-checksum, clear)";
    return false;
  }
  // Only the loaded record shows whether firmware exists, so the missing-firmware error is
  // reported after update() has run.
  const bool firmware_fault = name == "refuse-mode-switch" || name == "bad-checksum";
  bool has_firmware = true;
  const bool found = update(id, [&](json& r) {
    json& faults = r["faults"];
    json& firmware = r["firmware"];
    has_firmware = firmware.is_object();
    if (name == "fail-next") faults["fail_next"] = count;
    // unplug-at is stored as an absolute exchange count: with 10 exchanges done, unplug-at=3
    // stores 13.
    if (name == "unplug-at") faults["unplug_at"] = faults.value("exchanges", 0) + count;
    if (name == "refuse-mode-switch" && firmware.is_object()) firmware["refuse_mode_switch"] = true;
    if (name == "bad-checksum" && firmware.is_object()) firmware["bad_checksum"] = true;
    if (name == "clear") {
      faults["fail_next"] = 0;
      faults["unplug_at"] = 0;
      if (firmware.is_object()) {
        firmware.erase("refuse_mode_switch");
        firmware.erase("bad_checksum");
      }
    }
  });
  // update() returns false only when the id has no record.
  if (!found) {
    reason = "no device \"" + std::string(id) + "\"";
    return false;
  }
  if (firmware_fault && !has_firmware) {
    reason = "device \"" + std::string(id) + "\" has no PCT firmware";
    return false;
  }
  return true;
}

}  // namespace sim::hardware
