/*
 * Builds one controller's kernel-style device tree in a umockdev testbed and tears it down again.
 * The constructor adds the USB device, then one or more interfaces. Each interface gets a HID
 * device and a hidraw node whose ioctls are answered through attach_ioctls. Device, HID and hidraw
 * numbers come from the BusNumbers shared by all controllers on the bus. add records every sysfs
 * path in order, and the destructor uses that record to send "remove" uevents in reverse.
 */
#include "bus_controller.h"

#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "hidraw_node.h"
#include "usbfs_node.h"

namespace velmora_hidbus {
namespace {

constexpr int kBus = 1;
constexpr int kUsbMajor = 189;
constexpr int kHidrawMajor = 243;
constexpr const char* kHostController = "/devices/pci0000:00/0000:00:14.0";
constexpr const char* kProductName = "PCT Touch Controller";

// The first snprintf measures the output and the second writes it. The size includes one byte for
// the terminator, which std::string's buffer provides. For example, "%02x" with 10 gives "0a".
std::string format(const char* pattern, auto... values) {
  std::string text(std::snprintf(nullptr, 0, pattern, values...), '\0');
  std::snprintf(text.data(), text.size() + 1, pattern, values...);
  return text;
}

std::string hex(std::span<const std::uint8_t> bytes) {
  std::string out;
  for (std::uint8_t b : bytes) out += format("%02x", b);
  return out;
}

}  // namespace

BusController::BusController(UMockdevTestbed* testbed, const ControllerDescription& controller, Layout layout, int port,
                             BusNumbers& numbers)
    : testbed_(testbed), device_id_(controller.device_id), port_(port), numbers_(numbers) {
  // Post-increment: the first controller gets device number 2, and the next one gets 3.
  const int device_number = numbers.next_device++;
  // One interface holds every collection in the Interface layout. In the Collection layout, three
  // collections give three interfaces.
  const int interfaces = layout == Layout::Interface ? 1 : static_cast<int>(controller.collections.size());
  usb_path_ = format("%s/usb%d/%d-%d", kHostController, kBus, kBus, port);
  const std::string usbfs = format("bus/usb/%03d/%03d", kBus, device_number);
  // The character-device minor follows (bus - 1) * 128 + device - 1, so device 2 on bus 1 gets
  // minor 1.
  add(format("P: %s\nN: %s\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nE: DEVNAME=/dev/%s\nE: PRODUCT=%x/%x/%x\n"
             "E: BUSNUM=%03d\nE: DEVNUM=%03d\n",
             usb_path_.c_str(), usbfs.c_str(), usbfs.c_str(), controller.vendor_id, controller.product_id,
             controller.version, kBus, device_number) +
      format("A: dev=%d:%d\nA: idVendor=%04x\nA: idProduct=%04x\nA: bcdDevice=%04x\nA: bNumInterfaces=%2d\n"
             "A: busnum=%d\nA: devnum=%d\nA: speed=12\nA: product=%s\nA: serial=%s\n",
             kUsbMajor, (kBus - 1) * 128 + device_number - 1, controller.vendor_id, controller.product_id,
             controller.version, interfaces, kBus, device_number, kProductName, controller.serial.c_str()));
  const std::string usbfs_node = "/dev/" + usbfs;
  // The usbfs node answers only for the first collection. A controller without collections gets no
  // handler there.
  if (!controller.collections.empty() &&
      attach_ioctls(testbed_, usbfs_node, usbfs_answer(device_id_, controller.collections.front().collection)))
    dev_nodes_.push_back(usbfs_node);
  const std::span<const CollectionReports> all(controller.collections);
  // In the Collection layout, interface i gets subspan(i, 1), so it has exactly one collection and
  // one hidraw node.
  if (layout == Layout::Interface)
    add_interface(controller, 0, all);
  else
    for (int i = 0; i < interfaces; ++i) add_interface(controller, i, all.subspan(i, 1));
}

void BusController::add_interface(const ControllerDescription& controller, int number,
                                  std::span<const CollectionReports> collections) {
  // Example: port 2, interface 0 gives ".../usb1/1-2/1-2:1.0".
  const std::string interface_path = format("%s/%d-%d:1.%d", usb_path_.c_str(), kBus, port_, number);
  add(format("P: %s\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_interface\nE: INTERFACE=3/0/0\n"
             "A: bInterfaceNumber=%02x\nA: bInterfaceClass=03\nA: bNumEndpoints=01\n",
             interface_path.c_str(), number));

  HidrawModel model;
  model.device_id = controller.device_id;
  model.collections.assign(collections.begin(), collections.end());
  // The descriptor is built from just this interface's collections, so each hidraw node describes
  // only the reports it routes.
  model.descriptor = report_descriptor(collections);
  model.name = kProductName;
  model.phys = format("usb-0000:00:14.0-%d/input%d", port_, number);
  model.uniq = controller.serial;
  model.vendor_id = controller.vendor_id;
  model.product_id = controller.product_id;

  const std::string hid_path = format("%s/0003:%04X:%04X.%04X", interface_path.c_str(), controller.vendor_id,
                                      controller.product_id, numbers_.next_hid++);
  add(format("P: %s\nE: SUBSYSTEM=hid\nE: DRIVER=hid-generic\nE: HID_ID=0003:%08X:%08X\nE: HID_NAME=%s\n"
             "E: HID_PHYS=%s\nE: HID_UNIQ=%s\nE: MODALIAS=hid:b0003g0001v%08Xp%08X\n",
             hid_path.c_str(), controller.vendor_id, controller.product_id, model.name.c_str(), model.phys.c_str(),
             model.uniq.c_str(), controller.vendor_id, controller.product_id) +
      "H: report_descriptor=" + hex(model.descriptor) + "\n");

  const int minor = numbers_.next_hidraw++;
  // Minors are kept so that the destructor can unlink their class links.
  hidraw_numbers_.push_back(minor);
  const std::string node = format("hidraw%d", minor);
  // umockdev makes no `device` link; enumerators find the HID device through it.
  add(format("P: %s/hidraw/%s\nN: %s\nE: SUBSYSTEM=hidraw\nE: DEVNAME=/dev/%s\nE: MAJOR=%d\nE: MINOR=%d\n"
             "A: dev=%d:%d\nL: device=../../\n",
             hid_path.c_str(), node.c_str(), node.c_str(), node.c_str(), kHidrawMajor, minor, kHidrawMajor, minor));
  // The model moves into the answer here, after its name, phys and uniq were written into the
  // description above.
  if (attach_ioctls(testbed_, "/dev/" + node, hidraw_answer(std::move(model)))) dev_nodes_.push_back("/dev/" + node);
}

// The testbed sends the "add" uevent itself, the bus running under the preload.
void BusController::add(const std::string& description) {
  GError* error = nullptr;
  // If adding fails, the path is not recorded, so the destructor will not send uevents for it.
  if (!umockdev_testbed_add_from_string(testbed_, description.c_str(), &error)) {
    const std::string message = error ? error->message : "unknown error";
    g_clear_error(&error);
    throw std::runtime_error("cannot add a device to the bus: " + message);
  }
  // The first line of each description is "P: <path>". Skipping three characters and stopping at
  // the newline turns "P: /devices/x" into "/sys/devices/x".
  const std::string sys_path = "/sys" + description.substr(3, description.find('\n') - 3);
  sys_paths_.push_back(sys_path);
}

BusController::~BusController() {
  // Handlers go before anything else, so no ioctl is answered for a node that is being removed.
  for (const auto& node : dev_nodes_) detach_ioctls(testbed_, node);
  // The class links go first: a listing made on the first "remove" uevent
  // must not find the node any more, though its device folder is still
  // there for the uevents that follow.
  gchar* root = umockdev_testbed_get_sys_dir(testbed_);
  for (int minor : hidraw_numbers_) ::unlink(format("%s/class/hidraw/hidraw%d", root, minor).c_str());
  g_free(root);
  // Reverse order sends the hidraw node's uevent first and the USB device's last, so children
  // leave before their parents.
  for (auto it = sys_paths_.rbegin(); it != sys_paths_.rend(); ++it) umockdev_testbed_uevent(testbed_, it->c_str(), "remove");
  // The first path recorded is the USB device itself.
  if (!sys_paths_.empty()) umockdev_testbed_remove_device(testbed_, sys_paths_.front().c_str());
}

}  // namespace velmora_hidbus
