// velmora-hidprobe: the hid services of the Linux backend, one command a line
// on stdin, one JSON answer a line on stdout, for tests that drive a process
// inside a testbed from outside it.
//
//   list                      every interface with its attributes and capabilities
//   get PATH HEX / set PATH HEX  a feature report (HEX: its bytes, no blanks)
//   string PATH INDEX         an indexed string as UTF-16 units
//   watch / wait ACTION       listen for uevents / wait for a hidraw node's ACTION (add, remove)
//   deny-access NODE          takes the node's access away from this process
#include <fcntl.h>
#include <linux/netlink.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/hid.h"

namespace {

using nlohmann::json;
namespace hid = platform::hid;

constexpr int kUdevGroup = 2;
constexpr int kWaitLimitMs = 30000;  // a bound for a broken bus, not a timing

std::string hex(std::span<const std::uint8_t> bytes) {
  std::string out;
  char pair[4];
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(pair, sizeof pair, i ? " %02X" : "%02X", bytes[i]);
    out += pair;
  }
  return out;
}

std::vector<std::uint8_t> bytes_of(const std::string& text) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) out.push_back(static_cast<std::uint8_t>(std::stoul(text.substr(i, 2), nullptr, 16)));
  return out;
}

json list() {
  const auto interfaces = hid::list_interfaces();
  if (!interfaces) return {{"ok", false}};
  json out = json::array();
  for (const auto& info : *interfaces) {
    json entry{{"path", info.path}, {"pdo", info.pdo_name}};
    const auto device = hid::open(info.path);
    if (const auto a = hid::attributes(device)) entry.update({{"vendor", a->vendor_id}, {"product", a->product_id}, {"version", a->version}});
    if (const auto c = hid::capabilities(device))
      entry.update({{"usage_page", c->usage_page}, {"usage", c->usage}, {"input", c->input_report_length},
                    {"output", c->output_report_length}, {"feature", c->feature_report_length}});
    out.push_back(entry);
  }
  return {{"ok", true}, {"interfaces", out}};
}

json feature(const std::string& path, const std::string& text, bool set) {
  const auto device = hid::open(path, hid::Access::ReadWrite);
  auto report = bytes_of(text);
  const bool ok = set ? hid::set_feature(device, report) : hid::get_feature(device, report);
  json out{{"ok", ok}};
  if (ok && !set) out["bytes"] = hex(report);
  return out;
}

json indexed_string(const std::string& path, int index) {
  const auto text = hid::indexed_string(hid::open(path), index);
  if (!text) return {{"ok", false}};
  return {{"ok", true}, {"units", std::vector<int>(text->begin(), text->end())}};
}

int uevents = -1;

json watch() {
  uevents = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_KOBJECT_UEVENT);
  sockaddr_nl address{};
  address.nl_family = AF_NETLINK;
  address.nl_groups = kUdevGroup;
  return {{"ok", uevents >= 0 && ::bind(uevents, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0}};
}

json wait_for(const std::string& action) {
  char buffer[8192];
  pollfd ready{uevents, POLLIN, 0};
  while (uevents >= 0 && ::poll(&ready, 1, kWaitLimitMs) == 1) {
    const ssize_t got = ::recv(uevents, buffer, sizeof buffer - 1, 0);
    if (got <= 0) break;
    const std::string message(buffer, static_cast<std::size_t>(got));
    if (message.find("ACTION=" + action + '\0') != std::string::npos &&
        message.find(std::string("SUBSYSTEM=hidraw\0", 17)) != std::string::npos)
      return {{"ok", true}};
  }
  return {{"ok", false}};
}

// The node becomes a file no one may open; as root, whom no file mode stops,
// the process also becomes nobody. The node's ioctl socket stays open to all:
// umockdev's preload connects to it even for an open that failed, and ends
// the process when it cannot.
json deny_access(const std::string& node) {
  const char* root = std::getenv("UMOCKDEV_DIR");
  if (!root) return {{"ok", false}};
  const std::string file = root + node;
  bool ok = ::unlink(file.c_str()) == 0;
  const int fd = ok ? ::open(file.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0) : -1;
  ok = fd >= 0 && ::close(fd) == 0;
  ok = ok && ::chmod((std::string(root) + "/ioctl" + node).c_str(), 0777) == 0;
  if (ok && ::geteuid() == 0) ok = ::chmod(root, 0755) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0;
  return {{"ok", ok}};
}

json answer(const std::string& line) {
  std::istringstream words(line);
  std::string command, a, b;
  words >> command >> a >> b;
  if (command == "list") return list();
  if (command == "get" || command == "set") return feature(a, b, command == "set");
  if (command == "string") return indexed_string(a, std::atoi(b.c_str()));
  if (command == "watch") return watch();
  if (command == "wait") return wait_for(a);
  if (command == "deny-access") return deny_access(a);
  return {{"ok", false}, {"error", "unknown command " + command}};
}

}  // namespace

int main() {
  for (std::string line; std::getline(std::cin, line);) std::cout << answer(line).dump() << std::endl;
  return 0;
}
