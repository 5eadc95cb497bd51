// The reports a controller's collections carry on the bus, and the report
// descriptor that declares them.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace velmora_hidbus {

struct CollectionReports {
  int collection = 0;  // index of the collection in the machine's record
  std::uint16_t usage_page = 0, usage = 0;
  // Windows' lengths: the report-id byte and the largest report (0: none).
  std::uint16_t input_length = 0, output_length = 0, feature_length = 0;
  std::uint8_t input_id = 0, output_id = 0;
  std::vector<std::uint8_t> feature_ids;

  bool has_feature(std::uint8_t id) const;
};

// Gives each collection its report ids, unique across the controller, so that
// one descriptor can hold them all. The firmware's feature reports (6, 7, 8,
// F2, F4) belong to the vendor collection, or to the first collection with
// feature reports when there is none; every other report has an id of its own.
void assign_report_ids(std::vector<CollectionReports>& collections);

// A report descriptor with one application collection per entry; each report
// is as long as its collection's length for its type.
std::vector<std::uint8_t> report_descriptor(std::span<const CollectionReports> collections);

}  // namespace velmora_hidbus
