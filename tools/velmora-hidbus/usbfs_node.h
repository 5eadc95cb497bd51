// What a USB device's usbfs node of the bus answers: string descriptors on
// the default pipe, read from the machine's controller, where hidraw gives none.
#pragma once
#include <string>

#include "ioctl_handler.h"

namespace velmora_hidbus {

// Strings of the controller `device_id`, read through its collection `collection`.
IoctlAnswer usbfs_answer(std::string device_id, int collection);

}  // namespace velmora_hidbus
