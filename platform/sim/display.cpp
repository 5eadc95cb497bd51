// Display services from the machine's "displays" and "input" state.
#include "platform/display.h"

#include <algorithm>
#include <cstdio>

#include "sim/store.h"

namespace platform::display {
namespace {

using nlohmann::json;

// Uses a read-only transaction. A missing or non-object state, or any exception, gives an empty
// object, so the value() lookups below fall back to their defaults.
json read_state(const char* name) {
  try {
    sim::Transaction tx(sim::Transaction::Mode::Read);
    json value = tx.state(name);
    return value.is_object() ? value : json::object();
  } catch (const std::exception&) {
    return json::object();
  }
}

// Merges the given keys into the stored "input" object: given keys overwrite, and the others are
// kept. Returns false if anything throws.
bool write_input(const json& changes) {
  try {
    sim::Transaction tx;
    json input = tx.state("input");
    input.update(changes);
    tx.set_state("input", input);
    tx.commit();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// The rect is stored as [left, top, right, bottom]. at() throws on a missing key or a short array,
// and monitors() lets that exception reach its caller.
Rect rect_of(const json& m) {
  const json& r = m.at("rect");
  return {r.at(0).get<std::int32_t>(), r.at(1).get<std::int32_t>(), r.at(2).get<std::int32_t>(),
          r.at(3).get<std::int32_t>()};
}

// The path is derived from the position. For index 0 the formatted pieces are "VLM0001",
// "1F2E3D00" and "UID4352"; for index 1 they are "VLM0002", "1F2E3D01" and "UID4353".
std::string default_interface_path(std::size_t index) {
  char path[128];
  std::snprintf(path, sizeof path, "\\\\?\\DISPLAY#VLM%04zu#5&1F2E3D%02zu&0&UID%zu#{e6f07b5f-ee97-4a90-b076-33f57bf4eaa7}",
                index + 1, index, 4352 + index);
  return path;
}

// Index 0 gives \\.\DISPLAY1 and index 1 gives \\.\DISPLAY2.
std::string default_device_name(std::size_t index) { return "\\\\.\\DISPLAY" + std::to_string(index + 1); }

// Device name and orientation (degrees) of each monitor: what a vendor library
// reports when the profile gives it no answers of its own.
std::vector<std::pair<std::string, int>> monitor_orientations() {
  // Uses the same positional defaults as monitors(), so vendor answers name monitors exactly as
  // monitors() does.
  std::vector<std::pair<std::string, int>> out;
  const json list = read_state("displays").value("monitors", json::array());
  for (std::size_t i = 0; i < list.size(); ++i)
    out.emplace_back(list[i].value("device_name", default_device_name(i)), list[i].value("orientation", 0));
  return out;
}

}  // namespace

// Keeps stored order. A monitor with no device_name, interface_path or primary key gets the
// default for its position.
std::vector<Monitor> monitors() {
  std::vector<Monitor> out;
  const json displays = read_state("displays");
  const json list = displays.value("monitors", json::array());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& m = list[i];
    out.push_back({rect_of(m), m.value("device_name", default_device_name(i)),
                   m.value("interface_path", default_interface_path(i)), m.value("primary", false)});
  }
  return out;
}

std::vector<AttachedMonitor> attached_monitors() {
  std::vector<AttachedMonitor> out;
  // Each attached monitor's name is the display name plus "\Monitor0", for example
  // \\.\DISPLAY1\Monitor0, and it shares the monitor's interface path.
  for (const Monitor& m : monitors()) out.push_back({m.device_name + "\\Monitor0", m.interface_path});
  return out;
}

// The comparison is exact and case-sensitive against the stored or defaulted name; the first match
// wins, and a monitor without an orientation reports 0.
std::optional<int> orientation(const std::string& device_name) {
  const json displays = read_state("displays");
  const json list = displays.value("monitors", json::array());
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].value("device_name", default_device_name(i)) == device_name)
      return list[i].value("orientation", 0);
  return std::nullopt;
}

// Uses the first monitor flagged primary, so a rect {0,0,1920,1080} gives 1920 by 1080. With no
// primary monitor, the result is a default ScreenSize.
ScreenSize primary_screen_size() {
  for (const Monitor& m : monitors())
    if (m.primary) return {m.rect.right - m.rect.left, m.rect.bottom - m.rect.top};
  return {};
}

// Takes the bounding box of all monitors. For {0,0,1920,1080} and {-1280,0,0,1024}, the box is
// {-1280,0,1920,1080}, giving 3200 by 1080.
ScreenSize virtual_screen_size() {
  const auto all = monitors();
  if (all.empty()) return {};
  Rect box = all.front().rect;
  for (const Monitor& m : all) {
    box.left = std::min(box.left, m.rect.left);
    box.top = std::min(box.top, m.rect.top);
    box.right = std::max(box.right, m.rect.right);
    box.bottom = std::max(box.bottom, m.rect.bottom);
  }
  return {box.right - box.left, box.bottom - box.top};
}

// Unset values read as 500 ms and a 4 by 4 area.
std::uint32_t double_click_time() { return read_state("input").value("double_click_time", 500u); }
std::uint32_t double_click_width() { return read_state("input").value("double_click_width", 4u); }
std::uint32_t double_click_height() { return read_state("input").value("double_click_height", 4u); }

bool set_double_click_time(std::uint32_t ms) { return write_input({{"double_click_time", ms}}); }

// Both sizes go in one merge, so they are written in a single transaction.
bool set_double_click_size(std::uint32_t width, std::uint32_t height) {
  return write_input({{"double_click_width", width}, {"double_click_height", height}});
}

bool vendor_a_present() { return read_state("displays").value("vendor_a", json::object()).value("present", false); }

// An explicit "displays" list replaces the monitor-derived one. When vendor_a is absent or has
// present false, or the index is negative or past the end, the result is nullopt.
std::optional<VendorDisplay> vendor_a_display(int index) {
  const json a = read_state("displays").value("vendor_a", json::object());
  if (!a.value("present", false) || index < 0) return std::nullopt;
  std::vector<VendorDisplay> list;
  if (a.contains("displays"))
    for (const json& d : a["displays"]) list.push_back({d.value("display_name", ""), d.value("orientation", 0)});
  else
    for (const auto& [name, degrees] : monitor_orientations()) list.push_back({name, degrees});
  if (index >= static_cast<int>(list.size())) return std::nullopt;
  return list[static_cast<std::size_t>(index)];
}

bool vendor_b_present() { return read_state("displays").value("vendor_b", json::object()).value("present", false); }

std::optional<std::vector<VendorAdapter>> vendor_b_adapters() {
  const json b = read_state("displays").value("vendor_b", json::object());
  // An explicit null "adapters" makes the call fail with nullopt. A missing key instead yields one
  // adapter per monitor, numbered by position.
  if (!b.value("present", false) || (b.contains("adapters") && b["adapters"].is_null())) return std::nullopt;
  std::vector<VendorAdapter> out;
  if (b.contains("adapters"))
    for (const json& a : b["adapters"]) out.push_back({a.value("index", 0), a.value("display_name", "")});
  else
    for (const auto& [name, degrees] : monitor_orientations()) out.push_back({static_cast<int>(out.size()), name});
  return out;
}

std::optional<std::vector<VendorMode>> vendor_b_modes() {
  const json b = read_state("displays").value("vendor_b", json::object());
  // The same null-versus-missing rule applies to "modes". A derived mode pairs a monitor's
  // position with its orientation.
  if (!b.value("present", false) || (b.contains("modes") && b["modes"].is_null())) return std::nullopt;
  std::vector<VendorMode> out;
  if (b.contains("modes"))
    for (const json& m : b["modes"]) out.push_back({m.value("adapter_index", 0), m.value("orientation", 0)});
  else
    for (const auto& [name, degrees] : monitor_orientations()) out.push_back({static_cast<int>(out.size()), degrees});
  return out;
}

}  // namespace platform::display
