#include "device_status.h"

#include <functional>
#include <optional>
#include <string_view>

namespace caplib {
namespace {

enum class Kind { Touch, Pen, Configuration, Mouse, Vendor, Blank, Other };

Kind kind_of(const CollectionEntry& c) {
  struct Pair {
    std::uint32_t page, usage;
    Kind kind;
  };
  static constexpr Pair kPairs[] = {{0x0D, 0x04, Kind::Touch},  {0x0D, 0x02, Kind::Pen},
                                    {0x0D, 0x0E, Kind::Configuration}, {0x01, 0x02, Kind::Mouse},
                                    {0xFF00, 0x8801, Kind::Vendor}, {0, 0, Kind::Blank}};
  for (const auto& p : kPairs)
    if (c.usage_page == p.page && c.usage == p.usage) return p.kind;
  return Kind::Other;
}

struct Flags {
  bool touch = false, pen = false, mouse = false, vendor = false, mic = false, mouse_driver = false;
};

// The result of one collection's rule: a status, and whether it ends the device.
struct Step {
  int status = kUndecided;
  bool stop = false;
};

// One collection as the rules see it.
struct Seen {
  int position;  // 0-based
  Kind kind;
  std::string_view description;
  std::string_view hardware_id;
  bool within(std::string_view text) const { return description_within(description, text); }
  bool named_within(std::string_view text) const { return !description.empty() && within(text); }
};

using Rule = std::function<Step(const Seen&, Flags&)>;

// Visits the kept collections in order; the status is reset before each
// visit, a stopping rule ends the device, otherwise the last visit counts.
int visit(const PhysicalDevice& device, const Rule& rule) {
  Flags flags;
  int status = kUndecided;
  for (int i = 0; i < device.kept_collections(); ++i) {
    const auto& c = device.collections[static_cast<std::size_t>(i)];
    const Step step = rule({i, kind_of(c), c.description.view(), c.hardware_id.view()}, flags);
    status = step.status;
    if (step.stop) break;
  }
  return status;
}

void note_mouse(const Seen& c, Flags& f) {
  f.mouse = true;
  f.mouse_driver = c.within(kMouseDriverText);
}

void note_touch_pen_vendor_mouse(const Seen& c, Flags& f) {
  if (c.kind == Kind::Touch) f.touch = true;
  if (c.kind == Kind::Pen) f.pen = true;
  if (c.kind == Kind::Vendor) f.vendor = true;
  if (c.kind == Kind::Mouse) note_mouse(c, f);
}

int driver_status(const Flags& f) { return f.mouse_driver ? kComplete : kInstallFilterDriver; }

bool has_rev_3100(const Seen& c) { return c.hardware_id.find("REV_3100") != std::string_view::npos; }

// A configuration collection of a class-1 controller: accepted (MIC) unless
// the system cares about its driver and the driver is not the input configuration one.
std::optional<Step> class1_configuration(const Seen& c, Flags& f, const OsInfo& os) {
  if (c.kind != Kind::Configuration) return std::nullopt;
  if (!os.accepts_configuration() && !c.within(kInputConfigurationText)) return Step{kRedetectUsb, true};
  f.mic = true;
  return std::nullopt;
}

Rule class0_rule(int count, const OsInfo& os) {
  switch (count) {
    case 1:
      return [](const Seen& c, Flags&) -> Step {
        if (c.kind == Kind::Touch) return {c.within(kMouseDriverText) ? kRemoveFilterDriver : kSetHybrid, false};
        if (c.kind == Kind::Mouse) return {kWrongHidDriver, false};
        return {};
      };
    case 2:
      return [os](const Seen& c, Flags& f) -> Step {
        if (c.kind == Kind::Touch) return {kRemoveFilterDriver, true};
        if (c.kind == Kind::Mouse) f.mouse = true;
        if (c.kind == Kind::Vendor) f.vendor = true;
        if (c.position == 1) {
          if (!os.accepts_configuration() && c.within(kInputConfigurationText)) return {kWrongHidDriver, true};
          if (f.vendor && f.mouse) return {kSetHybrid, true};
        }
        return {};
      };
    case 3:
      return [os](const Seen& c, Flags& f) -> Step {
        if (c.kind == Kind::Configuration) {
          if (os.accepts_configuration())
            f.mic = true;
          else if (!c.within(kInputConfigurationText))
            return {kWrongHidDriver, true};
        }
        if (c.kind == Kind::Touch && !c.description.empty()) f.touch = true;
        if (c.kind == Kind::Mouse) note_mouse(c, f);
        if (c.named_within(kInputConfigurationText)) f.mic = true;
        if (f.touch && f.mic && f.mouse) return {driver_status(f), false};
        return {};
      };
    case 4: return [](const Seen&, Flags&) -> Step { return {kComplete, false}; };
    default: return [](const Seen&, Flags&) -> Step { return {}; };
  }
}

Rule class1_rule(int count, const OsInfo& os) {
  switch (count) {
    case 1:
      return [](const Seen& c, Flags&) -> Step { return {has_rev_3100(c) ? kSetHybrid : kRedetectUsb, true}; };
    case 2:
      return [](const Seen& c, Flags& f) -> Step {
        note_touch_pen_vendor_mouse(c, f);
        return c.position == 1 ? Step{kSetHybrid, true} : Step{};
      };
    case 3:
      return [os](const Seen& c, Flags& f) -> Step {
        note_touch_pen_vendor_mouse(c, f);
        if (auto stop = class1_configuration(c, f, os)) return *stop;
        if (c.kind == Kind::Blank && c.within(kInputConfigurationText)) f.mic = true;
        if (c.position != 2) return {};
        if (!has_rev_3100(c)) {
          if (f.touch) return {kRemoveFilterDriver, true};
          if (f.vendor && f.mouse && f.pen) return {kSetHybrid, true};
          return {};
        }
        if (f.touch && f.mic && f.mouse) return {driver_status(f), false};
        return {};
      };
    case 4:
      return [os](const Seen& c, Flags& f) -> Step {
        if (auto stop = class1_configuration(c, f, os)) return *stop;
        if (c.kind == Kind::Blank && c.within(kInputConfigurationText)) f.mic = true;
        if (c.kind == Kind::Pen) f.pen = true;
        if (c.kind == Kind::Mouse) note_mouse(c, f);
        if (c.kind == Kind::Touch && !c.description.empty()) f.touch = true;
        if (c.named_within(kInputConfigurationText)) f.mic = true;
        if (f.touch && f.mic && f.mouse && f.pen) return {driver_status(f), false};
        return {};
      };
    default: return [](const Seen&, Flags&) -> Step { return {}; };
  }
}

Rule class0_desc_rule(int count, const OsInfo& os) {
  switch (count) {
    case 1:
      return [](const Seen& c, Flags&) -> Step {
        if (c.kind == Kind::Touch) return {c.within(kMouseDriverText) ? kRemoveFilterDriver : kComplete, false};
        if (c.kind == Kind::Mouse) return {kWrongHidDriver, false};
        return {};
      };
    case 2:
      return [](const Seen& c, Flags& f) -> Step {
        if (c.kind == Kind::Touch) return {kRemoveFilterDriver, true};
        if (c.kind == Kind::Mouse) f.mouse = true;
        if (c.kind == Kind::Vendor) f.vendor = true;
        if (c.position == 1) {
          if (c.within(kInputConfigurationText)) return {kWrongHidDriver, true};
          if (f.vendor && f.mouse) return {kComplete, true};
        }
        return {};
      };
    case 3:
      return [os](const Seen& c, Flags& f) -> Step {
        if (c.kind == Kind::Configuration) {
          if (os.accepts_configuration())
            f.mic = true;
          else if (!c.within(kInputConfigurationText))
            return {kWrongHidDriver, true};
        }
        if (c.kind == Kind::Touch) f.touch = true;
        if (c.kind == Kind::Mouse) f.mouse = true;
        if (c.within(kInputConfigurationText)) f.mic = true;
        if (f.touch && f.mic && f.mouse) return {kComplete, false};
        return {};
      };
    default: return [](const Seen&, Flags&) -> Step { return {}; };
  }
}

Rule class1_desc_rule(int count, const OsInfo& os) {
  switch (count) {
    case 1: return [](const Seen&, Flags&) -> Step { return {kWrongHidDriver, true}; };
    case 2:
      return [](const Seen& c, Flags& f) -> Step {
        if (c.kind == Kind::Touch) f.touch = true;
        if (c.kind == Kind::Vendor) f.vendor = true;
        if (c.kind == Kind::Blank) f.mic = true;
        if (f.vendor && f.mic) return {kWrongHidDriver, true};
        return {};
      };
    case 3:
      return [](const Seen& c, Flags& f) -> Step {
        if (c.kind == Kind::Touch || c.kind == Kind::Configuration) return {kWrongHidDriver, true};
        if (c.kind == Kind::Mouse) f.mouse = true;
        if (c.kind == Kind::Vendor) f.vendor = true;
        if (c.kind == Kind::Pen) f.pen = true;
        if (f.vendor && f.mouse && f.pen) return {kComplete, true};
        return {};
      };
    case 4:
      return [os](const Seen& c, Flags& f) -> Step {
        if (c.kind == Kind::Configuration) {
          if (os.accepts_configuration())
            f.mic = true;
          else if (!c.within(kInputConfigurationText))
            return {kWrongHidDriver, true};
        }
        if (c.kind == Kind::Mouse) {
          if (!c.within(kHidMouseText) && !c.within(kMouseDriverText)) return {kWrongHidDriver, true};
          f.mouse = true;
        }
        if (c.kind == Kind::Blank && c.within(kInputConfigurationText)) f.mic = true;
        if (c.kind == Kind::Touch) f.touch = true;
        if (c.kind == Kind::Pen) f.pen = true;
        if (f.touch && f.mic && f.mouse && f.pen) return {kComplete, false};
        return {};
      };
    default: return [](const Seen&, Flags&) -> Step { return {}; };
  }
}

}  // namespace

bool description_within(std::string_view description, std::string_view text) {
  return text.find(description) != std::string_view::npos;
}

int device_status(const PhysicalDevice& device, const OsInfo& os) {
  const int count = device.collection_count;
  return visit(device, device.class1 ? class1_rule(count, os) : class0_rule(count, os));
}

int device_desc_status(const PhysicalDevice& device, const OsInfo& os) {
  const int count = device.collection_count;
  return visit(device, device.class1 ? class1_desc_rule(count, os) : class0_desc_rule(count, os));
}

int combine_statuses(std::span<const int> statuses) {
  int result = kNoDevice;
  for (const int status : statuses) {
    switch (status) {
      case kUndecided:
        if (result == kNoDevice || result == kComplete) result = kUndecided;
        break;
      case kComplete:
        if (result == kNoDevice) result = kComplete;
        break;
      case kWrongHidDriver: result = kWrongHidDriver; break;
      case kRemoveFilterDriver: return kRemoveFilterDriver;
      case kSetHybrid:
        if (result != kWrongHidDriver) result = kSetHybrid;
        break;
      case kInstallFilterDriver:
        if (result != kWrongHidDriver && result != kSetHybrid) result = kInstallFilterDriver;
        break;
      case kRedetectUsb: return kRedetectUsb;
      default: break;
    }
  }
  return result;
}

int combine_desc_statuses(std::span<const int> statuses) {
  int result = kNoDevice;
  for (const int status : statuses) {
    if (status == kRemoveFilterDriver) return kRemoveFilterDriver;
    if (status == kWrongHidDriver) result = kWrongHidDriver;
    if (status == kUndecided && (result == kNoDevice || result == kComplete)) result = kUndecided;
    if (status == kComplete && result == kNoDevice) result = kComplete;
  }
  return result;
}

}  // namespace caplib
