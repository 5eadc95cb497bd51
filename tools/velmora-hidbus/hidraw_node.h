// What a hidraw node of the bus answers: the kernel's hidraw ioctls, the
// feature reports forwarded to the machine's controller.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ioctl_handler.h"
#include "report_layout.h"

namespace velmora_hidbus {

struct HidrawModel {
  std::string device_id;  // the machine's controller
  std::vector<CollectionReports> collections;
  std::vector<std::uint8_t> descriptor;
  std::string name, phys, uniq;
  std::uint16_t vendor_id = 0, product_id = 0;
};

IoctlAnswer hidraw_answer(HidrawModel model);

}  // namespace velmora_hidbus
