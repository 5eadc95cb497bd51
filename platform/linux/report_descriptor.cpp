// Report descriptor items (HID 1.11, 6.2.2): short items of 0, 1, 2 or 4 data
// bytes and long items, which carry nothing a collection's lengths need.
#include "report_descriptor.h"

#include <algorithm>

namespace platform::linux_hid {
namespace {

// The two-bit type field of an item prefix; type 3 is reserved and falls through every branch of
// the parse loop.
enum ItemType : std::uint8_t { kMain = 0, kGlobal = 1, kLocal = 2 };

enum MainTag : std::uint8_t { kInput = 0x8, kOutput = 0x9, kCollection = 0xA, kFeature = 0xB, kEndCollection = 0xC };
enum GlobalTag : std::uint8_t { kUsagePage = 0x0, kReportSize = 0x7, kReportId = 0x8, kReportCount = 0x9, kPush = 0xA, kPop = 0xB };
enum LocalTag : std::uint8_t { kUsage = 0x0 };

constexpr std::uint8_t kLongItem = 0xFE;
// With the extra byte for the id, the largest length is 1 + 0xFFFE = 0xFFFF, which still fits the
// 16-bit result of length().
constexpr std::uint32_t kMaxReportBits = 0xFFFE * 8;  // lengths are 16-bit, with the id byte

// Global state that Push saves whole and Pop restores; it carries over across main items.
struct Globals {
  std::uint32_t usage_page = 0, report_size = 0, report_count = 0;
  std::uint8_t report_id = 0;
};

struct Item {
  std::uint8_t type = 0, tag = 0, size = 0;
  std::uint32_t value = 0;
};

// The item at `at`, advancing past it; false when it runs past the end.
bool next_item(std::span<const std::uint8_t> d, std::size_t& at, Item& item) {
  const std::uint8_t prefix = d[at++];
  // In a long item, the byte after the prefix is the data size and the next is the tag; both are
  // skipped with the data. Type 0xFF matches no branch of the parse loop, so the item has no
  // effect.
  if (prefix == kLongItem) {
    if (at + 2 > d.size()) return false;
    const std::size_t data_size = d[at];
    at += 2 + data_size;
    item = Item{0xFF, 0, 0, 0};
    return at <= d.size();
  }
  static constexpr std::uint8_t kSizes[] = {0, 1, 2, 4};
  // Prefix 0x75 gives size code 1 (one byte), type 1 (global) and tag 7 (report size).
  item.size = kSizes[prefix & 3];
  item.type = (prefix >> 2) & 3;
  item.tag = prefix >> 4;
  if (at + item.size > d.size()) return false;
  item.value = 0;
  // Data is little-endian and never sign-extended.
  for (std::uint8_t i = 0; i < item.size; ++i) item.value |= static_cast<std::uint32_t>(d[at + i]) << (8 * i);
  at += item.size;
  return true;
}

ReportType report_type(std::uint8_t main_tag) {
  // Called only for input, output and feature tags, so anything else counts as a feature.
  return main_tag == kInput ? ReportType::Input : main_tag == kOutput ? ReportType::Output : ReportType::Feature;
}

Report& report_of(TopLevelCollection& collection, ReportType type, std::uint8_t id) {
  for (Report& report : collection.reports)
    if (report.type == type && report.id == id) return report;
  // Reports are keyed by type and id, so several main items with the same id add their bits to one
  // report.
  return collection.reports.emplace_back(Report{type, id, 0});
}

}  // namespace

std::uint16_t TopLevelCollection::length(ReportType type) const {
  std::uint32_t largest = 0;
  bool any = false;
  for (const Report& report : reports)
    if (report.type == type) {
      any = true;
      largest = std::max(largest, report.bits);
    }
  // Bits are rounded up to bytes and one byte for the id is always added, also for id 0: 12 bits
  // give 1 + 2 = 3.
  return any ? static_cast<std::uint16_t>(1 + (largest + 7) / 8) : 0;
}

bool TopLevelCollection::has_report(ReportType type, std::uint8_t id) const {
  return std::any_of(reports.begin(), reports.end(), [&](const Report& r) { return r.type == type && r.id == id; });
}

std::optional<std::vector<TopLevelCollection>> parse_report_descriptor(std::span<const std::uint8_t> descriptor) {
  std::vector<TopLevelCollection> collections;
  Globals globals;
  std::vector<Globals> pushed;
  std::vector<std::uint32_t> usages;  // local usages since the last main item
  int depth = 0;
  std::size_t at = 0;
  while (at < descriptor.size()) {
    Item item;
    if (!next_item(descriptor, at, item)) return std::nullopt;
    if (item.type == kGlobal) {
      switch (item.tag) {
        case kUsagePage: globals.usage_page = item.value & 0xFFFF; break;
        case kReportSize: globals.report_size = item.value; break;
        case kReportCount: globals.report_count = item.value; break;
        case kReportId:
          // Id 0 is reserved, and ids above 255 cannot fit the report's byte.
          if (item.value == 0 || item.value > 0xFF) return std::nullopt;
          globals.report_id = static_cast<std::uint8_t>(item.value);
          break;
        case kPush: pushed.push_back(globals); break;
        case kPop:
          if (pushed.empty()) return std::nullopt;
          globals = pushed.back();
          pushed.pop_back();
          break;
      }
    } else if (item.type == kLocal) {
      // A 4-byte usage carries its own page in the upper half (an extended usage).
      if (item.tag == kUsage) usages.push_back(item.size == 4 ? item.value : globals.usage_page << 16 | item.value);
    } else if (item.type == kMain) {
      if (item.tag == kCollection) {
        // Only an outermost collection starts a top-level collection; nested ones add their
        // reports to it. Its usage is the first local usage since the last main item, or the
        // current page with usage 0 when there is none.
        if (depth++ == 0) {
          const std::uint32_t usage = usages.empty() ? globals.usage_page << 16 : usages.front();
          collections.push_back({static_cast<std::uint16_t>(usage >> 16), static_cast<std::uint16_t>(usage), {}});
        }
      } else if (item.tag == kEndCollection) {
        // An end with no open collection makes the descriptor malformed.
        if (depth-- == 0) return std::nullopt;
      } else if (item.tag == kInput || item.tag == kOutput || item.tag == kFeature) {
        // Data items outside every collection belong to no top-level collection, so they fail the
        // parse.
        if (depth == 0) return std::nullopt;
        Report& report = report_of(collections.back(), report_type(item.tag), globals.report_id);
        // The product is taken in 64 bits, so a huge size or count is caught by the limit check
        // instead of wrapping.
        const std::uint64_t bits = report.bits + std::uint64_t{globals.report_size} * globals.report_count;
        if (bits > kMaxReportBits) return std::nullopt;
        report.bits = static_cast<std::uint32_t>(bits);
      }
      // Local items last only until the next main item, collections included.
      usages.clear();
    }
  }
  // A collection left open at the end fails the parse.
  if (depth != 0) return std::nullopt;
  return collections;
}

}  // namespace platform::linux_hid
