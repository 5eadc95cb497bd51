// HID report descriptors, as a device hands them to the Linux hid backend.
#include <cstddef>
#include <cstdint>

#include "report_descriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using platform::linux_hid::ReportType;
  const auto collections = platform::linux_hid::parse_report_descriptor({data, size});
  if (!collections) return 0;
  unsigned lengths = 0;
  for (const auto& collection : *collections)
    for (ReportType type : {ReportType::Input, ReportType::Output, ReportType::Feature}) lengths += collection.length(type);
  return static_cast<int>(lengths & 0);
}
