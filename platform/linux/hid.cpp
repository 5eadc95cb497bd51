// HID class services over hidraw. A listing reads sysfs only; a collection's
// node is opened at its first report exchange and stays open with the handle.
// Feature reports follow Windows' rules: the report id must be one of the
// collection's feature reports (0 when it declares none), and the report goes
// out padded to the collection's feature-report length.
#include "platform/hid.h"

#include <fcntl.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

#include "hid_interfaces.h"
#include "usb_string.h"

namespace platform::hid {
namespace {

using linux_hid::HidInterface;
using linux_hid::ReportType;

class OpenInterface {
 public:
  explicit OpenInterface(HidInterface interface) : interface_(std::move(interface)) {}
  ~OpenInterface() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenInterface(const OpenInterface&) = delete;
  OpenInterface& operator=(const OpenInterface&) = delete;

  const HidInterface& interface() const { return interface_; }
  const linux_hid::TopLevelCollection& collection() const { return interface_.top_level(); }

  // The node's descriptor, opened for reading and writing; -1 when it cannot be.
  int node() {
    std::lock_guard lock(mutex_);
    if (fd_ < 0) fd_ = open_node(interface_.node->device_node);
    return fd_;
  }

 private:
  static int open_node(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && (errno == EACCES || errno == EPERM)) report_denied(path);
    return fd;
  }

  // Said once per node: a missing access right is the user's to fix, and the
  // libraries above only see a failed exchange.
  static void report_denied(const std::filesystem::path& path) {
    static std::mutex reported_mutex;
    static std::set<std::string> reported;
    std::lock_guard lock(reported_mutex);
    if (!reported.insert(path.string()).second) return;
    std::fprintf(stderr, "cannot open %s for reading and writing: %s (the udev rule for the controller gives the seat's user access)\n",
                 path.c_str(), std::strerror(EACCES));
  }

  HidInterface interface_;
  std::mutex mutex_;
  int fd_ = -1;
};

OpenInterface* open_interface(const Device& device) { return static_cast<OpenInterface*>(device.impl()); }

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::toupper(x) == std::toupper(y);
         });
}

std::optional<std::vector<HidInterface>> present_interfaces() {
  auto nodes = linux_hid::hidraw_nodes();
  if (!nodes) return std::nullopt;
  return linux_hid::hid_interfaces(std::move(*nodes));
}

// The collection behind a handle while its node is still there.
OpenInterface* live(const Device& device) {
  OpenInterface* open = device ? open_interface(device) : nullptr;
  std::error_code ec;
  if (!open || !std::filesystem::exists(open->interface().node->sysfs_dir, ec)) return nullptr;
  return open;
}

// A feature report the collection declares, at most its feature length long.
bool acceptable_feature(const OpenInterface& open, std::size_t size, std::uint8_t id) {
  const auto& collection = open.collection();
  return size > 0 && size <= collection.length(ReportType::Feature) && collection.has_report(ReportType::Feature, id);
}

}  // namespace

std::optional<std::vector<InterfaceInfo>> list_interfaces() {
  auto interfaces = present_interfaces();
  if (!interfaces) return std::nullopt;
  std::vector<InterfaceInfo> out;
  out.reserve(interfaces->size());
  for (const auto& interface : *interfaces) out.push_back({interface.path, interface.pdo_name});
  return out;
}

Device open(const std::string& path, Access) {
  auto interfaces = present_interfaces();
  if (!interfaces) return Device();
  for (auto& interface : *interfaces)
    if (equal_ignoring_case(interface.path, path)) return Device(std::make_shared<OpenInterface>(std::move(interface)));
  return Device();
}

std::optional<Attributes> attributes(const Device& device) {
  const OpenInterface* open = live(device);
  if (!open) return std::nullopt;
  const auto& node = *open->interface().node;
  return Attributes{node.vendor_id, node.product_id, node.version};
}

std::optional<Capabilities> capabilities(const Device& device) {
  const OpenInterface* open = live(device);
  if (!open) return std::nullopt;
  const auto& c = open->collection();
  return Capabilities{c.usage_page, c.usage, c.length(ReportType::Input), c.length(ReportType::Output),
                      c.length(ReportType::Feature)};
}

bool set_feature(const Device& device, std::span<const std::uint8_t> report) {
  OpenInterface* open = live(device);
  if (!open || !acceptable_feature(*open, report.size(), report.empty() ? 0 : report[0])) return false;
  std::vector<std::uint8_t> buffer(open->collection().length(ReportType::Feature), 0);
  std::copy(report.begin(), report.end(), buffer.begin());
  const int fd = open->node();
  return fd >= 0 && ::ioctl(fd, HIDIOCSFEATURE(buffer.size()), buffer.data()) >= 0;
}

bool get_feature(const Device& device, std::span<std::uint8_t> report) {
  OpenInterface* open = live(device);
  if (!open || !acceptable_feature(*open, report.size(), report.empty() ? 0 : report[0])) return false;
  std::vector<std::uint8_t> buffer(open->collection().length(ReportType::Feature), 0);
  buffer[0] = report[0];
  const int fd = open->node();
  if (fd < 0) return false;
  const int got = ::ioctl(fd, HIDIOCGFEATURE(buffer.size()), buffer.data());
  if (got <= 0) return false;
  // A device that answers short leaves the rest of the report zero.
  std::fill(buffer.begin() + std::min<std::size_t>(got, buffer.size()), buffer.end(), 0);
  std::copy_n(buffer.begin(), report.size(), report.begin());
  return true;
}

std::optional<std::u16string> indexed_string(const Device& device, int index) {
  const OpenInterface* open = live(device);
  if (!open) return std::nullopt;
  return linux_hid::usb_string(open->interface().node->usbfs_node, index);
}

}  // namespace platform::hid
