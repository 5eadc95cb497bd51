// Serial ports of the machine: a port with a resistive panel on it carries
// that controller's frames. As on Windows, one open holds a port at a time,
// across every process of the machine.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>

#include "platform/serial.h"
#include "device_time.h"
#include "resistive_model.h"
#include "sim/events.h"
#include "sim/hardware.h"
#include "sim/machine.h"
#include "sim/store.h"

namespace platform::serial {

// The hold on a port: a lock on a file of the machine's, which the system
// also drops when the holding process ends.
struct Port::Handle {
  explicit Handle(int f) : fd(f) {}
  ~Handle() { ::close(fd); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  int fd;
};

Port::Port() = default;
Port::Port(std::string name, std::unique_ptr<Handle> handle) : name_(std::move(name)), handle_(std::move(handle)) {}
Port::Port(Port&&) noexcept = default;
Port& Port::operator=(Port&&) noexcept = default;
Port::~Port() = default;

namespace {

using nlohmann::json;

// The id of the attached panel on the port, or empty.
std::string panel_on(const std::string& port) {
  for (const json& r : sim::hardware::records())
    if (r.value("bus", "") == "rs232" && r.value("attached", false) && r.value("port", "") == port) return r["id"];
  return {};
}

}  // namespace

std::vector<std::string> ports() {
  std::vector<std::string> out;
  try {
    for (const auto& node : sim::hardware::tree()->nodes)
      if (node.present() && node.device_class == sim::hardware::kPortsClass) {
        const auto record = sim::hardware::record(node.device_id);
        if (record) out.push_back((*record)["port"]);
      }
  } catch (const std::exception&) {
  }
  return out;
}

Port open(const std::string& name, const LineSettings&) {
  const auto all = ports();
  if (std::find(all.begin(), all.end(), name) == all.end()) return Port();
  const auto lock = sim::machine_directory() / ("serial-" + name + ".lock");
  const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return Port();
  auto hold = std::make_unique<Port::Handle>(fd);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return Port();  // another open holds it
  return Port(name, std::move(hold));
}

bool write(const Port& port, std::span<const std::uint8_t> bytes) {
  if (!port) return false;
  const sim::DeviceTime device_time;
  try {
    sim::Transaction tx;
    const std::string id = panel_on(port.name());
    if (!id.empty()) {
      sim::hardware::update(id, [&](json& r) {
        sim::resistive::queue_reply(r["controller"], sim::resistive::answer(r["controller"], bytes));
      });
    }
    sim::append_event("serial_write", port.name(), sim::hex_bytes(bytes));
    tx.commit();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::vector<std::uint8_t> read(const Port& port, std::size_t max_bytes) {
  if (!port) return {};
  const sim::DeviceTime device_time;
  try {
    sim::Transaction tx;
    std::vector<std::uint8_t> bytes;
    const std::string id = panel_on(port.name());
    if (!id.empty()) sim::hardware::update(id, [&](json& r) { bytes = sim::resistive::take_reply(r["controller"]); });
    if (bytes.size() > max_bytes) bytes.resize(max_bytes);
    sim::append_event("serial_read", port.name(), sim::hex_bytes(bytes));
    tx.commit();
    return bytes;
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace platform::serial
