/*
 * Turns a controller's collection list into the report ids and the HID report descriptor presented
 * on the bus. assign_report_ids must run first: it fills the input, output and feature ids that
 * report_descriptor later writes. report_descriptor writes one application collection per entry,
 * with 8-bit fields ranging 0..255. Each report's field count is its collection's length minus the
 * id byte. Writer accumulates short items and picks the smallest data size each value fits.
 */
#include "report_layout.h"

#include <algorithm>
#include <array>

namespace velmora_hidbus {
namespace {

// These ids always go to the firmware's collection, so fresh_id skips them for every other report.
constexpr std::array<std::uint8_t, 5> kFirmwareFeatureIds = {0x06, 0x07, 0x08, 0xF2, 0xF4};
constexpr std::uint16_t kVendorPage = 0xFF00, kVendorUsage = 0x8801;
// Fields carry a vendor-defined extended usage, so no host driver reads them as touches.
constexpr std::uint32_t kFieldUsage = 0xFF000001;

// Tag and type bits of each short item, with the size bits left zero; item() ORs the size code in.
enum Prefix : std::uint8_t {
  kInput = 0x80, kOutput = 0x90, kCollection = 0xA0, kFeature = 0xB0, kEndCollection = 0xC0,
  kUsagePage = 0x04, kLogicalMinimum = 0x14, kLogicalMaximum = 0x24, kReportSize = 0x74, kReportId = 0x84,
  kReportCount = 0x94, kUsage = 0x08,
};
constexpr std::uint8_t kApplication = 0x01, kLogical = 0x02, kDataVariableAbsolute = 0x02;

class Writer {
 public:
  // A short item with the fewest data bytes that hold `value` (at least
  // `min_size`: logical values are signed, so 255 takes two).
  void item(std::uint8_t prefix, std::uint32_t value, int min_size = 1) {
    // For example, kLogicalMaximum 0xFF with min_size 2 gives 0x26 0xFF 0x00, and kFieldUsage
    // 0xFF000001 always takes four bytes.
    const int size = value <= 0xFF && min_size <= 1 ? 1 : value <= 0xFFFF && min_size <= 2 ? 2 : 4;
    // HID codes a four-byte payload as size 3, so 4 maps to 3 while 1 and 2 stand as they are.
    bytes_.push_back(static_cast<std::uint8_t>(prefix | (size == 4 ? 3 : size)));
    for (int i = 0; i < size; ++i) bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  void end() { bytes_.push_back(kEndCollection); }

  // One report of `length` bytes with its id byte: length - 1 bytes of data.
  void report(std::uint8_t main, std::uint8_t id, std::uint16_t length) {
    // Id 0 means the collection's report has no id, so no Report ID item is written.
    if (id != 0) item(kReportId, id);
    item(kUsage, kFieldUsage, 4);
    // The length counts the id byte. With 8-bit fields, an input_length of 65 gives 64 fields.
    item(kReportCount, length - 1u);
    item(main, kDataVariableAbsolute);
  }

  // Moves the bytes out, which leaves the writer empty.
  std::vector<std::uint8_t> take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

bool is_vendor(const CollectionReports& c) { return c.usage_page == kVendorPage && c.usage == kVendorUsage; }

}  // namespace

bool CollectionReports::has_feature(std::uint8_t id) const {
  return std::find(feature_ids.begin(), feature_ids.end(), id) != feature_ids.end();
}

void assign_report_ids(std::vector<CollectionReports>& collections) {
  // The vendor collection with feature reports wins, else the first collection with any. If none
  // has feature reports, firmware is end() and no collection gets the firmware ids.
  auto firmware = std::find_if(collections.begin(), collections.end(), [](const auto& c) { return is_vendor(c) && c.feature_length > 0; });
  if (firmware == collections.end())
    firmware = std::find_if(collections.begin(), collections.end(), [](const auto& c) { return c.feature_length > 0; });
  // Ids start at 1 because 0 means that no id is used.
  std::uint8_t next = 1;
  const auto fresh_id = [&] {
    while (std::find(kFirmwareFeatureIds.begin(), kFirmwareFeatureIds.end(), next) != kFirmwareFeatureIds.end()) ++next;
    return next++;
  };
  for (auto it = collections.begin(); it != collections.end(); ++it) {
    // Ids are given in collection order: input, then output, then the one feature report of a
    // non-firmware collection.
    it->input_id = it->input_length > 0 ? fresh_id() : 0;
    it->output_id = it->output_length > 0 ? fresh_id() : 0;
    // Cleared first, so running the assignment again replaces the feature ids instead of appending
    // to them.
    it->feature_ids.clear();
    if (it == firmware)
      it->feature_ids.assign(kFirmwareFeatureIds.begin(), kFirmwareFeatureIds.end());
    else if (it->feature_length > 0)
      it->feature_ids.push_back(fresh_id());
  }
}

std::vector<std::uint8_t> report_descriptor(std::span<const CollectionReports> collections) {
  Writer out;
  for (const auto& c : collections) {
    out.item(kUsagePage, c.usage_page);
    out.item(kUsage, c.usage);
    out.item(kCollection, kApplication);
    out.item(kLogicalMinimum, 0);
    // Logical values are signed, so a one-byte 0xFF would read as -1; min_size 2 keeps it at 255.
    out.item(kLogicalMaximum, 0xFF, 2);
    out.item(kReportSize, 8);
    if (c.input_length > 0) out.report(kInput, c.input_id, c.input_length);
    if (c.output_length > 0) out.report(kOutput, c.output_id, c.output_length);
    if (!c.feature_ids.empty()) {
      // The feature reports sit in a logical collection, as real controllers group them.
      out.item(kUsage, 0x01);
      out.item(kCollection, kLogical);
      for (std::uint8_t id : c.feature_ids) out.report(kFeature, id, c.feature_length);
      out.end();
    }
    // Closes this entry's application collection.
    out.end();
  }
  return out.take();
}

}  // namespace velmora_hidbus
