// Raw input: HID collections as raw-input devices (the handle is the node's
// PDO number) and touches from the machine's touch queue.
#include "platform/rawinput.h"

#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

#include "sim/hardware.h"
#include "sim/store.h"
#include "sim/touch.h"

namespace sim {

// Queues a touch by inserting the interface path of the chosen collection into the touches table,
// where next_record later reads it. On failure, reason names the cause and nothing is written.
bool touch(std::string_view device_id, std::string& reason) {
  const auto tree = hardware::tree();
  // A touch comes from the digitizer collection, else from the mouse one; a
  // controller with neither reports it on its first collection.
  const auto rank = [](const hardware::Node& n) {
    if (n.usage_page == 0x0D && n.usage == 0x04) return 2;
    return n.usage_page == 0x01 && n.usage == 0x02 ? 1 : 0;
  };
  const hardware::Node* source = nullptr;
  bool known = false;
  for (const auto& node : tree->nodes) {
    if (node.device_id != device_id) continue;
    known = true;
    // Collections with a negative number or a disabled interface are skipped but still mark the
    // device as known, which selects the second message below.
    if (node.collection < 0 || !node.interface_enabled()) continue;
    // The comparison is strict, so among collections of equal rank the first one seen is kept.
    if (!source || rank(node) > rank(*source)) source = &node;
  }
  if (!source) {
    reason = known ? "device \"" + std::string(device_id) + "\" has no present collection to touch"
                   : "no device \"" + std::string(device_id) + "\"";
    return false;
  }
  Transaction tx;
  tx.prepare("INSERT INTO touches(path) VALUES(?)").bind(1, source->interface_path).run();
  tx.commit();
  return true;
}

}  // namespace sim

namespace platform::rawinput {
namespace {

// Process-wide registration state. usages holds the registered (page, usage) pairs, and last_seq
// is the highest touch sequence already examined; the mutex guards both.
struct Registration {
  std::mutex mutex;
  std::vector<std::pair<std::uint16_t, std::uint16_t>> usages;
  std::int64_t last_seq = 0;
};

Registration& registration() {
  static Registration r;
  return r;
}

// The handle is the hex number after the last backslash of pdo_name, so "\Device\0000002A" gives
// 0x2A. With no backslash, npos + 1 wraps to 0 and the whole name is parsed.
std::uint64_t handle_of(const sim::hardware::Node& node) {
  const auto slash = node.pdo_name.rfind('\\');
  return std::strtoull(node.pdo_name.c_str() + slash + 1, nullptr, 16);
}

}  // namespace

bool available() { return true; }

std::optional<std::vector<DeviceEntry>> devices() {
  try {
    std::vector<DeviceEntry> out;
    for (const auto& node : sim::hardware::tree()->nodes)
      if (node.collection >= 0 && node.interface_enabled())
        out.push_back({handle_of(node), node.usage_page == 0x01 && node.usage == 0x02 ? Type::Mouse : Type::Hid});
    return out;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<std::string> device_name(std::uint64_t handle) {
  try {
    for (const auto& node : sim::hardware::tree()->nodes)
      if (node.collection >= 0 && node.interface_enabled() && handle_of(node) == handle) return node.interface_path;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

bool register_for(std::uint16_t usage_page, std::uint16_t usage) {
  try {
    sim::Transaction tx(sim::Transaction::Mode::Read);
    // IFNULL makes an empty touches table read as sequence 0.
    auto st = tx.prepare("SELECT IFNULL(MAX(seq), 0) FROM touches");
    st.step();
    auto& r = registration();
    std::lock_guard lock(r.mutex);
    if (r.usages.empty()) r.last_seq = st.column_int(0);  // only touches after the first registration count
    r.usages.emplace_back(usage_page, usage);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void unregister_all() {
  auto& r = registration();
  std::lock_guard lock(r.mutex);
  r.usages.clear();
}

std::optional<Record> next_record() {
  auto& r = registration();
  std::lock_guard lock(r.mutex);
  // Without any registration no touch is consumed, and queued rows stay for a later call.
  if (r.usages.empty()) return std::nullopt;
  try {
    const auto tree = sim::hardware::tree();
    sim::Transaction tx(sim::Transaction::Mode::Read);
    auto st = tx.prepare("SELECT seq, path FROM touches WHERE seq > ? ORDER BY seq");
    st.bind(1, r.last_seq);
    while (st.step()) {
      // last_seq moves past every row read, including rows that are dropped or match no usage, so
      // each touch is examined at most once. A match returns at once and leaves later rows for the
      // next call.
      r.last_seq = st.column_int(0);
      const auto* node = tree->by_path(st.column_text(1));
      // Rows whose path is no longer in the tree, or whose interface is disabled, are dropped.
      if (!node || !node->interface_enabled()) continue;
      for (const auto& [page, usage] : r.usages)
        if (node->usage_page == page && node->usage == usage) return Record{handle_of(*node), Type::Hid};
    }
  } catch (const std::exception&) {
  }
  // Store errors are swallowed, so nullopt means either a failure or no new matching touch.
  return std::nullopt;
}

}  // namespace platform::rawinput
