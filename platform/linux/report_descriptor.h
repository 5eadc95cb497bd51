// HID report descriptors read into their top-level collections, with the
// report lengths Windows gives each collection.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform::linux_hid {

enum class ReportType : std::uint8_t { Input, Output, Feature };

struct Report {
  ReportType type = ReportType::Input;
  std::uint8_t id = 0;  // 0: the collection uses no report ids
  std::uint32_t bits = 0;
};

struct TopLevelCollection {
  std::uint16_t usage_page = 0, usage = 0;
  std::vector<Report> reports;  // one per type and id, in order of first appearance

  // Windows' byte length of a report type: 1 (the report-id byte, 0 when
  // unused) + the largest report of that type, or 0 when there is none.
  std::uint16_t length(ReportType type) const;
  // Whether `id` names a report of `type`: any declared id, or 0 when the
  // collection declares none.
  bool has_report(ReportType type, std::uint8_t id) const;
};

// The top-level collections in descriptor order; nullopt for a descriptor
// that is malformed (truncated item, unbalanced collections, pop without push,
// report id 0, a main item outside every collection, a report beyond 64 KiB).
std::optional<std::vector<TopLevelCollection>> parse_report_descriptor(std::span<const std::uint8_t> descriptor);

}  // namespace platform::linux_hid
