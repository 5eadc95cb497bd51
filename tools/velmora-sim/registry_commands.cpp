// reg query | set | delete | deny | allow.
#include <cstdio>
#include <iostream>

#include "command.h"
#include "platform/registry.h"
#include "sim/events.h"
#include "sim/faults.h"

namespace velmora_sim {
namespace {

namespace reg = platform::registry;

// Turns every status but Ok into a CommandError naming the key or value; each registry call in
// this file goes through it.
void check(reg::Status status, const std::string& key, const std::string& name) {
  switch (status) {
    case reg::Status::Ok: return;
    case reg::Status::KeyMissing: throw CommandError("no key " + key);
    case reg::Status::ValueMissing: throw CommandError("no value \"" + name + "\" in " + key);
    case reg::Status::AccessDenied: throw CommandError("access denied to " + key);
    case reg::Status::BadPath:
      throw CommandError("bad key path " + key + ": key paths start below the hive, without '\\', and have no empty part");
    // Any other status has only a generic message.
    default: throw CommandError("registry error at " + key);
  }
}

std::string describe(const reg::Value& value) {
  switch (value.type) {
    case reg::Type::Dword: {
      // A dword must be exactly four bytes; any other size prints "dword ?".
      if (value.data.size() != 4) return "dword ?";
      char text[16];
      std::snprintf(text, sizeof text, "0x%08X",
                    value.data[0] | value.data[1] << 8 | value.data[2] << 16 | unsigned(value.data[3]) << 24);
      return std::string("dword ") + text;
    }
    case reg::Type::String: {
      std::string text(value.data.begin(), value.data.end());
      // The text stops at the first NUL; data without one prints whole.
      return "string " + text.substr(0, text.find('\0'));
    }
    case reg::Type::Binary: return "binary " + sim::hex_bytes(value.data);
  }
  // Reached only for a type outside the three cases.
  return "unknown";
}

// A named value prints alone. Without a name, open_key runs first so a missing key is reported,
// and then every value of the key is listed; no names means no output.
void query(const std::string& key, const std::string& name) {
  require_machine();
  if (!name.empty()) {
    const auto r = reg::query(key, name);
    check(r.status, key, name);
    std::cout << name << " " << describe(r.value) << "\n";
    return;
  }
  check(reg::open_key(key), key, name);
  for (const auto& value_name : reg::value_names(key).value_or(std::vector<std::string>{}))
    std::cout << value_name << " " << describe(reg::query(key, value_name).value) << "\n";
}

// The value's bytes from the command line; nothing is written unless they parse.
std::pair<reg::Type, std::vector<std::uint8_t>> parse_value(const std::string& type, const std::string& data) {
  if (type == "dword") {
    try {
      std::size_t used = 0;
      // Base 0 follows the C prefixes: "0x10" gives 16, "010" gives 8, "16" gives 16. Trailing
      // text or a value over 32 bits fails.
      const unsigned long long v = std::stoull(data, &used, 0);
      if (used != data.size() || v > 0xFFFFFFFFull) throw std::out_of_range(data);
      // Stored little-endian, the order describe reads back.
      return {reg::Type::Dword, {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)}};
    } catch (const std::exception&) {
      throw CommandError("bad dword \"" + data + "\"");
    }
  }
  if (type == "string") {
    std::vector<std::uint8_t> bytes(data.begin(), data.end());
    // A terminating NUL is stored, which describe cuts off again.
    bytes.push_back(0);
    return {reg::Type::String, bytes};
  }
  if (type == "binary") {
    std::vector<std::uint8_t> bytes;
    if (!sim::parse_hex(data, bytes)) throw CommandError("bad hex \"" + data + "\" (pairs such as \"0A FF 00\")");
    return {reg::Type::Binary, bytes};
  }
  throw CommandError("unknown type \"" + type + "\" (dword, string or binary)");
}

// The data is parsed before the key is created, so bad data changes nothing. The key is created
// first because set needs it to exist.
void set(const std::string& key, const std::string& name, const std::string& type, const std::string& data) {
  require_machine();
  const auto [t, bytes] = parse_value(type, data);
  check(reg::create_key(key), key, name);
  check(reg::set(key, name, t, bytes), key, name);
}

}  // namespace

void add_registry_commands(CLI::App& app) {
  auto* reg_cmd = app.add_subcommand("reg", "Read and change the registry (machine hive)");
  reg_cmd->require_subcommand(1);
  // Shared by all reg subcommands; CLI11 fills them during parse and the callbacks read them
  // afterwards.
  static std::string key, name, type, data;

  auto* q = reg_cmd->add_subcommand("query", "Print a value, or every value of a key");
  q->add_option("KEY", key)->required();
  // Optional: without VALUE, query lists every value of the key.
  q->add_option("VALUE", name);
  q->callback([] { query(key, name); });

  auto* s = reg_cmd->add_subcommand("set", "Write a value (the key is created as needed)");
  s->add_option("KEY", key)->required();
  s->add_option("VALUE", name)->required();
  s->add_option("TYPE", type, "dword, string or binary")->required();
  s->add_option("DATA", data, "number, text or hex pairs")->required();
  s->callback([] { set(key, name, type, data); });

  auto* d = reg_cmd->add_subcommand("delete", "Delete a value");
  d->add_option("KEY", key)->required();
  d->add_option("VALUE", name)->required();
  d->callback([] {
    require_machine();
    check(reg::delete_value(key, name), key, name);
  });

  auto* deny = reg_cmd->add_subcommand("deny", "Make a key inaccessible (fault)");
  deny->add_option("KEY", key)->required();
  deny->callback([] {
    require_machine();
    // Records a key fault in the machine; allow clears it again.
    sim::faults::set_key_denied(key, true);
  });

  auto* allow = reg_cmd->add_subcommand("allow", "Make a key accessible again");
  allow->add_option("KEY", key)->required();
  allow->callback([] {
    require_machine();
    sim::faults::set_key_denied(key, false);
  });
}

}  // namespace velmora_sim
