// The device tree (nodes, interfaces, properties) derived from the controller
// records, cached per record version so that listing costs no JSON parsing.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <mutex>

#include "sim/hardware.h"
#include "sim/store.h"
#include "store_generation.h"
#include "text_case.h"

namespace sim::hardware {
namespace {

using nlohmann::json;

// Interface class GUIDs used as each node's interface class and as the last part of its interface
// path.
constexpr std::string_view kHidInterface = "{4d1e55b2-f16f-11cf-88cb-001111000030}";
constexpr std::string_view kUsbInterface = "{a5dcbf10-6530-11d2-901f-00c04fb951ed}";

using sim::upper;

// The lists hold uppercase instance ids, so the comparison against the uppercased id is exact.
bool listed(const json& list, const std::string& instance_upper) {
  return std::find(list.begin(), list.end(), instance_upper) != list.end();
}

// The PCT filter driver's name in the machine's installed drivers; while it is
// installed it sits on every PCT mouse collection, which then shows its name.
constexpr std::string_view kPctFilterDriver = "capfilt";
constexpr std::string_view kPctFilterMouse = "Ambrel PCT Touch Mouse Driver";

// An explicit description in the record wins. Otherwise the collection's name picks a standard
// description, and a PCT-vendor mouse shows the filter driver's name while that driver is
// installed.
std::string collection_description(const json& c, std::uint16_t vendor, bool pct_filter) {
  if (c.contains("description")) return c["description"];
  const std::string name = c["name"];
  if (name == "vendor") return "HID-compliant vendor-defined device";
  if (name == "digitizer") return "HID-compliant touch screen";
  if (name == "mouse") return pct_filter && vendor == kPctVendor ? std::string(kPctFilterMouse) : "HID-compliant mouse";
  if (name == "pen") return "HID-compliant pen";
  if (name == "configuration") return "Microsoft Input Configuration Device";
  return "HID-compliant device";
}

// Attached, removed and disabled come from the record as a whole, while problems is keyed per
// node: "usb", "port" or the collection name. Attached defaults to true, and a missing problem
// reads as 0.
void apply_state(Node& node, const json& record, const std::string& key) {
  const std::string id = upper(node.instance_id);
  node.attached = record.value("attached", true);
  node.removed = listed(record["removed"], id);
  node.disabled = listed(record["disabled"], id);
  node.problem = record["problems"].value(key, 0u);
}

void add_usb_nodes(std::vector<Node>& nodes, const json& r, bool pct_filter) {
  char ids[64];
  // Forms ids such as VID_1234&PID_00AB from the record's vid and pid.
  const unsigned vid = r["vid"], pid = r["pid"], rev = r["rev"];
  std::snprintf(ids, sizeof ids, "VID_%04X&PID_%04X", vid, pid);
  const std::string vid_pid = ids;
  const std::string usb_instance = r["usb_instance"];

  Node bus;
  bus.device_id = r["id"];
  bus.instance_id = "USB\\" + vid_pid + "\\" + usb_instance;
  bus.device_class = kUsbClass;
  bus.description = "USB Input Device";
  std::snprintf(ids, sizeof ids, "&REV_%04X", rev);
  bus.hardware_ids = {"USB\\" + vid_pid + ids, "USB\\" + vid_pid};
  bus.pdo_name = r["usb_pdo"];
  bus.interface_class = kUsbInterface;
  bus.interface_path = "\\\\?\\USB#" + vid_pid + "#" + usb_instance + "#" + std::string(kUsbInterface);
  bus.vendor_id = vid, bus.product_id = pid, bus.version = rev;
  apply_state(bus, r, "usb");
  nodes.push_back(bus);
  // A bus node that is disabled or has a problem has not started its collections.
  const bool bus_started = bus.present() && !bus.disabled && bus.problem == 0;

  const std::string prefix = r["hid_prefix"];
  const json& collections = r["collections"];
  for (std::size_t i = 0; i < collections.size(); ++i) {
    const json& c = collections[i];
    char col[32], suffix[32];
    // Collections are numbered from 1 in COLnn but from 0 in the instance suffix, so the third
    // collection gets &COL03 and suffix 0002.
    std::snprintf(col, sizeof col, "&COL%02zu", i + 1);
    std::snprintf(suffix, sizeof suffix, "%04zu", i);
    Node node;
    node.device_id = r["id"];
    node.collection = static_cast<int>(i);
    node.instance_id = "HID\\" + vid_pid + col + "\\" + prefix + suffix;
    // Only a collection named mouse gets the mouse class; every other collection gets the HID
    // class.
    node.device_class = c["name"] == "mouse" ? kMouseClass : kHidClass;
    node.description = collection_description(c, static_cast<std::uint16_t>(vid), pct_filter);
    // Usage page 1 with usage 2 gives HID_DEVICE_UP:0001_U:0002.
    std::snprintf(ids, sizeof ids, "HID_DEVICE_UP:%04X_U:%04X", unsigned(c["usage_page"]), unsigned(c["usage"]));
    char rev_col[32];
    std::snprintf(rev_col, sizeof rev_col, "&REV_%04X", rev);
    node.hardware_ids = {"HID\\" + vid_pid + rev_col + col, "HID\\" + vid_pid + col, ids, "HID_DEVICE"};
    node.pdo_name = c["pdo"];
    node.interface_class = kHidInterface;
    node.interface_path = "\\\\?\\HID#" + vid_pid + col + "#" + prefix + suffix + "#" + std::string(kHidInterface);
    node.vendor_id = vid, node.product_id = pid, node.version = rev;
    node.usage_page = c["usage_page"], node.usage = c["usage"];
    node.input_length = c["input_length"], node.output_length = c["output_length"];
    node.feature_length = c["feature_length"];
    apply_state(node, r, c["name"]);
    // Collections under a bus that has not started read as detached, whatever their own record
    // says.
    if (!bus_started) node.attached = false;
    nodes.push_back(node);
  }
}

void add_port_node(std::vector<Node>& nodes, const json& r) {
  Node port;
  port.device_id = r["id"];
  const std::string name = r["port"];
  // The first three characters of the port name are dropped: COM3 gives ACPI\PNP0501\3 and
  // \Device\Serial3.
  port.instance_id = "ACPI\\PNP0501\\" + name.substr(3);
  port.device_class = kPortsClass;
  port.description = "Communications Port (" + name + ")";
  port.hardware_ids = {"ACPI\\PNP0501", "*PNP0501"};
  port.pdo_name = "\\Device\\Serial" + name.substr(3);
  apply_state(port, r, "port");
  nodes.push_back(port);
}

// A record with bus rs232 becomes one port node. Every other record becomes a USB bus node
// followed by its collections, in record order. Both indexes map uppercased ids to positions in
// nodes, so lookups ignore case, and on a duplicate id the first node wins.
std::shared_ptr<Tree> build(const std::vector<json>& records, bool pct_filter) {
  auto tree = std::make_shared<Tree>();
  for (const json& r : records) {
    if (r.value("bus", "") == "rs232")
      add_port_node(tree->nodes, r);
    else
      add_usb_nodes(tree->nodes, r, pct_filter);
  }
  for (std::size_t i = 0; i < tree->nodes.size(); ++i) {
    const Node& node = tree->nodes[i];
    if (!node.interface_path.empty()) tree->path_index.emplace(upper(node.interface_path), i);
    tree->instance_index.emplace(upper(node.instance_id), i);
  }
  return tree;
}

// Generation is the quick check. The versions and pct_filter are the slower check, which avoids a
// rebuild when the store changed in ways the tree does not depend on.
struct Cache {
  std::mutex mutex;
  StoreGeneration generation;  // of the store when versions were read
  std::vector<std::pair<std::string, std::int64_t>> versions;
  bool pct_filter = false;
  std::shared_ptr<const Tree> tree;
};

}  // namespace

// Returns a pointer into nodes, which stays valid while the caller holds this Tree.
const Node* Tree::by_path(std::string_view interface_path) const {
  auto it = path_index.find(upper(interface_path));
  return it == path_index.end() ? nullptr : &nodes[it->second];
}

const Node* Tree::by_instance(std::string_view instance_id) const {
  auto it = instance_index.find(upper(instance_id));
  return it == instance_index.end() ? nullptr : &nodes[it->second];
}

// Works in three tiers. An unchanged store generation returns the cached tree. Otherwise the
// device versions and the filter flag are read, and if they match the cache, only the generation
// is updated. Only when they differ are all records parsed and a new tree built.
std::shared_ptr<const Tree> tree() {
  static Cache cache;
  // Unchanged store, unchanged tree: no transaction at all.
  const StoreGeneration generation = store_generation();
  {
    std::lock_guard lock(cache.mutex);
    if (cache.tree && cache.generation == generation) return cache.tree;
  }
  // The versions, the driver flag and the records are all read within this one transaction.
  Transaction tx(Transaction::Mode::Read);
  std::vector<std::pair<std::string, std::int64_t>> versions;
  auto st = tx.prepare("SELECT id, version FROM devices ORDER BY ord");
  while (st.step()) versions.emplace_back(st.column_text(0), st.column_int(1));
  const json drivers = tx.state("drivers");
  // The tree also depends on the filter driver, because it changes PCT mouse descriptions.
  const bool pct_filter = drivers.is_object() && drivers.value(std::string(kPctFilterDriver), false);
  {
    std::lock_guard lock(cache.mutex);
    // The store changed, but nothing the tree is built from did.
    if (cache.tree && versions == cache.versions && pct_filter == cache.pct_filter) {
      cache.generation = generation;
      return cache.tree;
    }
  }
  std::vector<json> all;
  auto rows = tx.prepare("SELECT record FROM devices ORDER BY ord");
  while (rows.step()) all.push_back(json::parse(rows.column_text(0)));
  // Built without the lock held, so two threads may both build; the later one to take the lock
  // replaces the cache.
  std::shared_ptr<const Tree> fresh = build(all, pct_filter);
  std::lock_guard lock(cache.mutex);
  cache.generation = generation;
  cache.versions = std::move(versions);
  cache.pct_filter = pct_filter;
  // Callers keep their shared_ptr to an older tree, so replacing the cache never invalidates the
  // nodes they hold.
  cache.tree = fresh;
  return fresh;
}

}  // namespace sim::hardware
