// The device console: "remove", "disable" and "enable" act on every present
// device with a hardware id that matches one of the patterns (without regard to
// case; '*' matches any run of characters); "rescan" re-enumerates the tree.
#include <cctype>
#include <cstdio>

#include "platform/devices.h"
#include "program_table.h"
#include "sim/events.h"

namespace sim::programs {
namespace {

namespace devices = platform::devices;

// Codes that run_devcon and its helpers return: kFailed when the device listing or any action on a
// device fails, kUsage for a command line that fits no form.
enum ExitCode { kOk = 0, kFailed = 2, kUsage = 3 };

// Matches recursively, comparing one character at a time after toupper. For example, "hid\vid_*"
// against "HID\VID_0EEF" consumes the literal prefix character by character, and then the star
// tries every remaining suffix.
bool matches(std::string_view pattern, std::string_view text) {
  if (pattern.empty()) return text.empty();
  if (pattern.front() == '*') {
    // skip goes up to text.size() inclusive, so a star can match an empty run as well as the whole
    // remainder.
    for (std::size_t skip = 0; skip <= text.size(); ++skip)
      if (matches(pattern.substr(1), text.substr(skip))) return true;
    return false;
  }
  return !text.empty() &&
         std::toupper(static_cast<unsigned char>(pattern.front())) == std::toupper(static_cast<unsigned char>(text.front())) &&
         matches(pattern.substr(1), text.substr(1));
}

// A device whose hardware ids cannot be read counts as not matching, so it is skipped and does not
// fail the command.
bool any_id_matches(const std::vector<std::string>& patterns, const std::string& instance_id) {
  const auto ids = devices::hardware_ids(instance_id);
  if (!ids) return false;
  for (const auto& pattern : patterns)
    for (const auto& id : *ids)
      if (matches(pattern, id)) return true;
  return false;
}

// Any command other than "remove" or "disable" is handled as enable; run_devcon only passes these
// three.
bool act(const std::string& command, const std::string& instance_id) {
  if (command == "remove") return devices::remove(instance_id);
  if (command == "disable")
    return devices::change_state(instance_id, devices::StateChange::Disable, devices::Scope::ConfigSpecific);
  // Enabling takes the global profile first, then the current one.
  const bool global = devices::change_state(instance_id, devices::StateChange::Enable, devices::Scope::Global);
  // Both enable calls run even when the global one fails, and the result is true only when both
  // succeeded.
  const bool specific = devices::change_state(instance_id, devices::StateChange::Enable, devices::Scope::ConfigSpecific);
  return global && specific;
}

int rescan() {
  std::printf("Scanning for new hardware.\n");
  const bool ok = devices::reenumerate_root();
  // The event is logged whether or not re-enumeration succeeded, with the outcome in its text.
  append_event("devcon", "root", ok ? "rescan" : "rescan failed");
  std::printf(ok ? "Scanning completed.\n" : "Scan failed.\n");
  return ok ? kOk : kFailed;
}

int act_on_matching(const std::string& command, const std::vector<std::string>& patterns) {
  const auto present = devices::list_devices("", true);
  // A failed listing returns kFailed before any device is touched.
  if (!present) {
    std::printf("Failed.\n");
    return kFailed;
  }
  int done = 0;
  int failed = 0;
  std::string joined;
  // Joins the patterns with single spaces, for example {"a", "b*"} gives "a b*", which is appended
  // to every event.
  for (const auto& pattern : patterns) joined += (joined.empty() ? "" : " ") + pattern;
  for (const auto& device : *present) {
    if (!any_id_matches(patterns, device.instance_id)) continue;
    const bool ok = act(command, device.instance_id);
    append_event("devcon", device.instance_id, command + (ok ? " " : " failed ") + joined);
    // The past tense is made by appending "d": "remove" gives "removed", "enable" gives "enabled".
    std::printf("%s: %s\n", device.instance_id.c_str(), ok ? (command + "d").c_str() : "failed");
    ok ? ++done : ++failed;
  }
  // Finding no match is not an error: the notice is printed and kOk is still returned.
  if (done + failed == 0) std::printf("No matching devices found.\n");
  std::printf("%d device(s) %sd.\n", done, command.c_str());
  return failed ? kFailed : kOk;
}

}  // namespace

int run_devcon(std::string_view, const std::vector<std::string>& arguments) {
  const std::string command = arguments.empty() ? "" : arguments[0];
  // "rescan" takes no further arguments; with any extra argument it falls through to the usage
  // message.
  if (command == "rescan" && arguments.size() == 1) return rescan();
  if ((command == "remove" || command == "disable" || command == "enable") && arguments.size() >= 2)
    return act_on_matching(command, {arguments.begin() + 1, arguments.end()});
  std::fprintf(stderr, "usage: devcon rescan | remove <id>... | disable <id>... | enable <id>...\n");
  return kUsage;
}

}  // namespace sim::programs
