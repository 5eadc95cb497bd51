// Report descriptors of touch controllers read into their top-level
// collections, with the lengths Windows gives each one.
#include "report_descriptor.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

using platform::linux_hid::parse_report_descriptor;
using platform::linux_hid::ReportType;
using Bytes = std::vector<std::uint8_t>;

Bytes join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// One finger: tip switch (1 bit), padding (7), contact id (8), X and Y (16 each).
const Bytes kFinger = {0x05, 0x0D, 0x09, 0x22, 0xA1, 0x02, 0x09, 0x42, 0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x95,
                       0x01, 0x81, 0x02, 0x95, 0x07, 0x81, 0x03, 0x09, 0x51, 0x75, 0x08, 0x95, 0x01, 0x81, 0x02,
                       0x05, 0x01, 0x09, 0x30, 0x09, 0x31, 0x26, 0xFF, 0x7F, 0x75, 0x10, 0x95, 0x02, 0x81, 0x02, 0xC0};
// Touch screen, report 1: fingers and the contact count; feature report 2: the maximum count.
const Bytes kTouchScreenHead = {0x05, 0x0D, 0x09, 0x04, 0xA1, 0x01, 0x85, 0x01};
const Bytes kTouchScreenTail = {0x05, 0x0D, 0x09, 0x54, 0x25, 0x7F, 0x75, 0x08, 0x95, 0x01, 0x81, 0x02,
                                0x85, 0x02, 0x09, 0x55, 0x25, 0x0A, 0xB1, 0x02, 0xC0};
// Device configuration, feature report 3 of two bytes inside a logical collection.
const Bytes kConfiguration = {0x05, 0x0D, 0x09, 0x0E, 0xA1, 0x01, 0x85, 0x03, 0x09, 0x23, 0xA1, 0x02, 0x09, 0x52,
                              0x09, 0x53, 0x25, 0x0A, 0x75, 0x08, 0x95, 0x02, 0xB1, 0x02, 0xC0, 0xC0};
// Mouse, report 4: the buttons' sizes are pushed and popped, so X and Y get
// the 8-bit size and count 2 set before the push (16 bits, not 5).
const Bytes kMouse = {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x85, 0x04, 0x09, 0x01, 0xA1, 0x00, 0x75, 0x08, 0x95,
                      0x02, 0xA4, 0x05, 0x09, 0x19, 0x01, 0x29, 0x03, 0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x95,
                      0x03, 0x81, 0x02, 0x75, 0x05, 0x95, 0x01, 0x81, 0x03, 0xB4, 0x09, 0x30, 0x09, 0x31, 0x15,
                      0x81, 0x25, 0x7F, 0x81, 0x06, 0xC0, 0xC0};
// Vendor configuration: usage page FF00 usage 8801; 63-byte feature reports
// 6, 7, 8, a 4-byte F2, a 63-byte input 5 and a 32-byte output 9.
const Bytes kVendor = {0x06, 0x00, 0xFF, 0x0A, 0x01, 0x88, 0xA1, 0x01, 0x85, 0x06, 0x09, 0x01, 0x15, 0x00, 0x26,
                       0xFF, 0x00, 0x75, 0x08, 0x95, 0x3F, 0xB1, 0x02, 0x85, 0x07, 0x09, 0x01, 0xB1, 0x02, 0x85,
                       0x08, 0x09, 0x01, 0xB1, 0x02, 0x85, 0xF2, 0x09, 0x01, 0x95, 0x04, 0xB1, 0x02, 0x85, 0x05,
                       0x09, 0x01, 0x95, 0x3F, 0x81, 0x02, 0x85, 0x09, 0x09, 0x01, 0x95, 0x20, 0x91, 0x02, 0xC0};
// Pen without report ids: tip and barrel (2 bits), padding (6), X and Y (16 each).
const Bytes kPenBody = {0x09, 0x20, 0xA1, 0x00, 0x09, 0x42, 0x09, 0x44, 0x15, 0x00, 0x25, 0x01, 0x75, 0x01,
                        0x95, 0x02, 0x81, 0x02, 0x95, 0x06, 0x81, 0x03, 0x05, 0x01, 0x09, 0x30, 0x09, 0x31,
                        0x26, 0xFF, 0x7F, 0x75, 0x10, 0x95, 0x02, 0x81, 0x02, 0xC0, 0xC0};
const Bytes kPen = join({{0x05, 0x0D, 0x09, 0x02, 0xA1, 0x01}, kPenBody});
const Bytes kPenWithId = join({{0x05, 0x0D, 0x09, 0x02, 0xA1, 0x01, 0x85, 0x11}, kPenBody});
// An extended usage (4 bytes) names its own page, whatever the usage page says.
const Bytes kExtendedUsage = {0x05, 0x0D, 0x0B, 0x01, 0x88, 0x00, 0xFF, 0xA1, 0x01, 0x85, 0x10, 0x09, 0x01,
                              0x75, 0x08, 0x95, 0x07, 0xB1, 0x02, 0xC0};

struct Expected {
  std::uint16_t usage_page, usage, input, output, feature;
};

struct DescriptorCase {
  std::string name;
  Bytes descriptor;
  std::vector<Expected> collections;

  friend void PrintTo(const DescriptorCase& c, std::ostream* out) { *out << c.name; }
};

class ReportDescriptorTable : public ::testing::TestWithParam<DescriptorCase> {};

TEST_P(ReportDescriptorTable, GivesTheTopLevelCollectionsAndTheirLengths) {
  const auto& c = GetParam();
  const auto collections = parse_report_descriptor(c.descriptor);
  ASSERT_TRUE(collections);
  ASSERT_EQ(collections->size(), c.collections.size());
  for (std::size_t i = 0; i < collections->size(); ++i) {
    SCOPED_TRACE("collection " + std::to_string(i + 1));
    const auto& got = (*collections)[i];
    const auto& want = c.collections[i];
    EXPECT_EQ(got.usage_page, want.usage_page);
    EXPECT_EQ(got.usage, want.usage);
    EXPECT_EQ(got.length(ReportType::Input), want.input);
    EXPECT_EQ(got.length(ReportType::Output), want.output);
    EXPECT_EQ(got.length(ReportType::Feature), want.feature);
  }
}

INSTANTIATE_TEST_SUITE_P(
    TouchControllers, ReportDescriptorTable,
    ::testing::Values(
        // Nested finger collections are not top-level; 2 fingers of 48 bits and the count: 13 bytes + id.
        DescriptorCase{"digitizer_configuration_mouse",
                       join({kTouchScreenHead, kFinger, kFinger, kTouchScreenTail, kConfiguration, kMouse}),
                       {{0x0D, 0x04, 14, 0, 2}, {0x0D, 0x0E, 0, 0, 3}, {0x01, 0x02, 4, 0, 0}}},
        DescriptorCase{"five_fingers", join({kTouchScreenHead, kFinger, kFinger, kFinger, kFinger, kFinger, kTouchScreenTail}),
                       {{0x0D, 0x04, 32, 0, 2}}},
        DescriptorCase{"vendor_then_digitizer_and_pen",
                       join({kVendor, kTouchScreenHead, kFinger, kTouchScreenTail, kPenWithId}),
                       {{0xFF00, 0x8801, 64, 33, 64}, {0x0D, 0x04, 8, 0, 2}, {0x0D, 0x02, 6, 0, 0}}},
        // Without report ids the length still counts the id byte, which is 0.
        DescriptorCase{"pen_without_report_ids", kPen, {{0x0D, 0x02, 6, 0, 0}}},
        DescriptorCase{"extended_usage", kExtendedUsage, {{0xFF00, 0x8801, 0, 0, 8}}},
        DescriptorCase{"empty", {}, {}}),
    [](const auto& info) { return info.param.name; });

TEST(ReportDescriptor, ReportIdsAreKeptPerCollectionAndType) {
  const auto collections = parse_report_descriptor(join({kVendor, kPenWithId}));
  ASSERT_TRUE(collections);
  const auto& vendor = (*collections)[0];
  for (std::uint8_t id : {0x06, 0x07, 0x08, 0xF2}) EXPECT_TRUE(vendor.has_report(ReportType::Feature, id)) << int(id);
  EXPECT_FALSE(vendor.has_report(ReportType::Feature, 0x05));  // an input report
  EXPECT_FALSE(vendor.has_report(ReportType::Feature, 0x00));
  EXPECT_TRUE((*collections)[1].has_report(ReportType::Input, 0x11));
  EXPECT_FALSE((*collections)[1].has_report(ReportType::Input, 0x00));
  const auto pen = parse_report_descriptor(kPen);
  ASSERT_TRUE(pen);
  EXPECT_TRUE((*pen)[0].has_report(ReportType::Input, 0x00));
}

TEST(ReportDescriptor, MalformedDescriptorsGiveNothing) {
  const std::vector<std::pair<std::string, Bytes>> cases = {
      {"truncated item", {0x05, 0x0D, 0x09, 0x04, 0xA1, 0x01, 0x26, 0xFF}},
      {"collection left open", {0x05, 0x0D, 0x09, 0x04, 0xA1, 0x01}},
      {"end without collection", {0x05, 0x0D, 0x09, 0x04, 0xA1, 0x01, 0xC0, 0xC0}},
      {"pop without push", {0x05, 0x0D, 0x09, 0x04, 0xA1, 0x01, 0xB4, 0xC0}},
      {"report id 0", {0x05, 0x0D, 0x09, 0x04, 0xA1, 0x01, 0x85, 0x00, 0xC0}},
      {"input outside a collection", {0x75, 0x08, 0x95, 0x01, 0x81, 0x02}},
      {"report beyond 64 KiB", {0x05, 0x0D, 0x09, 0x04, 0xA1, 0x01, 0x75, 0x20, 0x96, 0xFF, 0xFF, 0xB1, 0x02, 0xC0}},
  };
  for (const auto& [name, bytes] : cases) EXPECT_FALSE(parse_report_descriptor(bytes)) << name;
}

}  // namespace
