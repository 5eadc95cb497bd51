/*
 * Rates one physical device by walking its collections with a rule chosen by the device's class
 * flag and collection count, then folds the ratings of all devices into one result. Each
 * collection is reduced to a Seen that holds its kind (from usage page and usage), its position,
 * its description and its hardware id. A Rule sees the collections in order and records what it
 * has learned in a Flags shared across the visits of one device. visit turns the Rule's Steps into
 * the device's status, and the combine functions rank the statuses of all devices, some of them
 * ending the combination at once.
 */
#include "device_status.h"

#include <functional>
#include <optional>
#include <string_view>

namespace caplib {
namespace {

// Kinds the rules tell apart; Other covers every usage pair not in kind_of's table.
enum class Kind { Touch, Pen, Configuration, Mouse, Vendor, Blank, Other };

Kind kind_of(const CollectionEntry& c) {
  struct Pair {
    std::uint32_t page, usage;
    Kind kind;
  };
  // Both page and usage must match. For example, page 0x0D with usage 0x02 is Pen, while page 0x01
  // with usage 0x02 is Mouse.
  static constexpr Pair kPairs[] = {{0x0D, 0x04, Kind::Touch},  {0x0D, 0x02, Kind::Pen},
                                    {0x0D, 0x0E, Kind::Configuration}, {0x01, 0x02, Kind::Mouse},
                                    {0xFF00, 0x8801, Kind::Vendor}, {0, 0, Kind::Blank}};
  for (const auto& p : kPairs)
    if (c.usage_page == p.page && c.usage == p.usage) return p.kind;
  return Kind::Other;
}

// What the rules have seen so far on one device. visit creates a fresh set for each device, and
// the flags persist across its visits, so once a rule's conditions are met every later visit sees
// them too.
struct Flags {
  bool touch = false, pen = false, mouse = false, vendor = false, mic = false, mouse_driver = false;
};

// The result of one collection's rule: a status, and whether it ends the device.
struct Step {
  // A default Step leaves the device undecided and lets the walk go on.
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
  // named_within is the variant that refuses an unnamed collection, which within would let
  // through.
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
    // Every Step overwrites the status, so a rule returning {} on a later visit undoes an earlier
    // non-stopping result. The rule is picked by collection_count, but the walk covers
    // kept_collections() entries.
    status = step.status;
    if (step.stop) break;
  }
  return status;
}

void note_mouse(const Seen& c, Flags& f) {
  f.mouse = true;
  // mouse_driver follows the last mouse collection seen, so a later mouse without the driver text
  // clears an earlier one's flag; an unnamed mouse sets it.
  f.mouse_driver = c.within(kMouseDriverText);
}

void note_touch_pen_vendor_mouse(const Seen& c, Flags& f) {
  if (c.kind == Kind::Touch) f.touch = true;
  if (c.kind == Kind::Pen) f.pen = true;
  if (c.kind == Kind::Vendor) f.vendor = true;
  if (c.kind == Kind::Mouse) note_mouse(c, f);
}

// A device whose mouse carries the touch mouse driver is complete; otherwise the filter driver
// still needs installing.
int driver_status(const Flags& f) { return f.mouse_driver ? kComplete : kInstallFilterDriver; }

// A case-sensitive search of the hardware id.
bool has_rev_3100(const Seen& c) { return c.hardware_id.find("REV_3100") != std::string_view::npos; }

// A configuration collection: systems that accept any driver for it set MIC;
// elsewhere one without the input-configuration driver ends the device with
// `wrong`, and one with it sets MIC only when `fitting_sets_mic`.
std::optional<Step> configuration_rule(const Seen& c, Flags& f, const OsInfo& os, int wrong, bool fitting_sets_mic) {
  // Returns a Step only to stop the device; nullopt lets the calling rule go on with its own
  // tests, including on this configuration collection.
  if (c.kind != Kind::Configuration) return std::nullopt;
  if (os.accepts_configuration()) {
    f.mic = true;
    return std::nullopt;
  }
  // An unnamed configuration collection passes this test, since an empty description lies within
  // any text.
  if (!c.within(kInputConfigurationText)) return Step{wrong, true};
  if (fitting_sets_mic) f.mic = true;
  return std::nullopt;
}

// A lone collection of a class-0 controller: an unnamed touch points at the
// filter driver, a named one gets `touch_status`; a lone mouse has the wrong driver.
Rule class0_single(int touch_status) {
  return [touch_status](const Seen& c, Flags&) -> Step {
    // Neither outcome stops, but a lone collection gets a single visit. A touch whose description
    // is empty or lies within the driver text gives kRemoveFilterDriver.
    if (c.kind == Kind::Touch) return {c.within(kMouseDriverText) ? kRemoveFilterDriver : touch_status, false};
    if (c.kind == Kind::Mouse) return {kWrongHidDriver, false};
    return {};
  };
}

// Two collections of a class-0 controller: a touch points at the filter
// driver; a second collection with the input-configuration text (where the
// system cares, when `os_matters`) is wrong; vendor and mouse give `pair_status`.
Rule class0_pair(const OsInfo& os, bool os_matters, int pair_status) {
  // With os_matters false, as in the description check, the configuration text is tested on every
  // system.
  const bool check_configuration = !os_matters || !os.accepts_configuration();
  return [check_configuration, pair_status](const Seen& c, Flags& f) -> Step {
    if (c.kind == Kind::Touch) return {kRemoveFilterDriver, true};
    if (c.kind == Kind::Mouse) f.mouse = true;
    if (c.kind == Kind::Vendor) f.vendor = true;
    // Only the second collection decides. An unnamed one counts as carrying the configuration text
    // whenever it is tested. A vendor first and a mouse second gives pair_status.
    if (c.position == 1) {
      if (check_configuration && c.within(kInputConfigurationText)) return {kWrongHidDriver, true};
      if (f.vendor && f.mouse) return {pair_status, true};
    }
    return {};
  };
}

Rule class0_rule(int count, const OsInfo& os) {
  switch (count) {
    case 1: return class0_single(kSetHybrid);
    case 2: return class0_pair(os, true, kSetHybrid);
    case 3:
      // A named touch, a mouse and any named collection within the configuration text must all be
      // seen. From then on each visit reports driver_status, unless a configuration collection
      // stops the device first.
      return [os](const Seen& c, Flags& f) -> Step {
        if (auto stop = configuration_rule(c, f, os, kWrongHidDriver, false)) return *stop;
        if (c.kind == Kind::Touch && !c.description.empty()) f.touch = true;
        if (c.kind == Kind::Mouse) note_mouse(c, f);
        if (c.named_within(kInputConfigurationText)) f.mic = true;
        if (f.touch && f.mic && f.mouse) return {driver_status(f), false};
        return {};
      };
    // Four collections are taken as complete whatever they hold; any other count stays undecided.
    case 4: return [](const Seen&, Flags&) -> Step { return {kComplete, false}; };
    default: return [](const Seen&, Flags&) -> Step { return {}; };
  }
}

Rule class1_rule(int count, const OsInfo& os) {
  switch (count) {
    case 1:
      // The first collection decides and stops: a REV_3100 hardware id asks for hybrid mode, and
      // any other id asks to redetect the USB device.
      return [](const Seen& c, Flags&) -> Step { return {has_rev_3100(c) ? kSetHybrid : kRedetectUsb, true}; };
    case 2:
      return [](const Seen& c, Flags& f) -> Step {
        note_touch_pen_vendor_mouse(c, f);
        // The second visit always stops with kSetHybrid; the flags noted are not consulted.
        return c.position == 1 ? Step{kSetHybrid, true} : Step{};
      };
    case 3:
      return [os](const Seen& c, Flags& f) -> Step {
        note_touch_pen_vendor_mouse(c, f);
        // Here flags are noted before the configuration test. A blank collection whose description
        // lies within the configuration text, an unnamed one included, also sets MIC.
        if (auto stop = configuration_rule(c, f, os, kRedetectUsb, true)) return *stop;
        if (c.kind == Kind::Blank && c.within(kInputConfigurationText)) f.mic = true;
        // Only the third collection decides, and its hardware id selects between the two tests
        // below. For example, no REV_3100 with a touch seen gives kRemoveFilterDriver at once.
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
        // Touch, configuration, mouse and pen must all be seen before driver_status is reported. A
        // configuration collection without its driver, on a system that checks it, stops with
        // kRedetectUsb.
        if (auto stop = configuration_rule(c, f, os, kRedetectUsb, true)) return *stop;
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

// Unlike CheckPCTDevice's rules, a lone or paired device that passes is complete here. The
// three-collection rule also takes any touch and any collection within the configuration text.
Rule class0_desc_rule(int count, const OsInfo& os) {
  switch (count) {
    case 1: return class0_single(kComplete);
    case 2: return class0_pair(os, false, kComplete);
    case 3:
      return [os](const Seen& c, Flags& f) -> Step {
        if (auto stop = configuration_rule(c, f, os, kWrongHidDriver, false)) return *stop;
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
    // A lone class-1 collection always gives the wrong-HID-driver status.
    case 1: return [](const Seen&, Flags&) -> Step { return {kWrongHidDriver, true}; };
    case 2:
      return [](const Seen& c, Flags& f) -> Step {
        if (c.kind == Kind::Touch) f.touch = true;
        if (c.kind == Kind::Vendor) f.vendor = true;
        if (c.kind == Kind::Blank) f.mic = true;
        // The device is wrong once both a vendor and a blank collection have been seen, in either
        // order.
        if (f.vendor && f.mic) return {kWrongHidDriver, true};
        return {};
      };
    case 3:
      return [](const Seen& c, Flags& f) -> Step {
        // Any touch or configuration collection stops as wrong; vendor, mouse and pen together
        // stop as complete.
        if (c.kind == Kind::Touch || c.kind == Kind::Configuration) return {kWrongHidDriver, true};
        if (c.kind == Kind::Mouse) f.mouse = true;
        if (c.kind == Kind::Vendor) f.vendor = true;
        if (c.kind == Kind::Pen) f.pen = true;
        if (f.vendor && f.mouse && f.pen) return {kComplete, true};
        return {};
      };
    case 4:
      return [os](const Seen& c, Flags& f) -> Step {
        if (auto stop = configuration_rule(c, f, os, kWrongHidDriver, false)) return *stop;
        if (c.kind == Kind::Mouse) {
          // A mouse must carry the standard HID mouse text or the touch mouse driver text; an
          // unnamed one passes both.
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
  // The search runs in this direction: "HID-compliant" lies within kHidMouseText, but a longer
  // description that contains that text does not.
  return text.find(description) != std::string_view::npos;
}

int device_status(const PhysicalDevice& device, const OsInfo& os) {
  const int count = device.collection_count;
  // A count with no case in the rule tables yields a rule that leaves the device undecided.
  return visit(device, device.class1 ? class1_rule(count, os) : class0_rule(count, os));
}

int device_desc_status(const PhysicalDevice& device, const OsInfo& os) {
  const int count = device.collection_count;
  return visit(device, device.class1 ? class1_desc_rule(count, os) : class0_desc_rule(count, os));
}

// The OsInfo is unused; the signature matches the other rules so that rate_devices can take any of
// them.
int found_status(const PhysicalDevice& device, const OsInfo&) {
  if (device.collection_count == 0) return kUndecided;
  for (int i = 0; i < device.kept_collections(); ++i) {
    const auto& c = device.collections[static_cast<std::size_t>(i)];
    if (!c.opened || kind_of(c) == Kind::Blank) return kUndecided;
  }
  return kComplete;
}

// 3 and 6 return at once. Otherwise 2 beats 4, 4 beats 5, 5 beats 0, 0 beats 1, and 1 beats the
// empty -1; unknown values are ignored. For example, {1, 5, 0} gives 1, then 5, and 0 cannot
// replace 5, so the result is 5.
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

// Only 3, 2, 0 and 1 count here; 4 to 6 are ignored. 2 sticks once seen, so {1, 0, 2, 1} gives 2.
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
