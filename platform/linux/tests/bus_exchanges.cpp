/*
 * Prepares the Linux backend's programs for tests on the umockdev bus and turns a run's event log
 * into lines that can be compared. device_exchanges keeps only feature reports and indexed
 * strings. It pads each feature payload to the largest feature length the simulated hardware tree
 * records for its device, and masks the random filler of flash writes. A hidraw run and a run on
 * the simulated machine then give equal lists, which expect_same_exchanges compares. The script
 * helpers return shell text that expands $UMOCKDEV_DIR, so they only work in a shell inside the
 * testbed.
 */
#include "bus_exchanges.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include <gtest/gtest.h>

#include "bus_probe.h"
#include "sim/hardware.h"

namespace velmora_test {
namespace {

// An unset or empty variable gives an empty path, which linux_backend_unavailable reports as
// programs not built.
std::filesystem::path linux_bin_dir() {
  const char* dir = std::getenv("VELMORA_LINUX_BIN_DIR");
  return dir && *dir ? std::filesystem::path(dir) : std::filesystem::path();
}

// Several nodes can share one device_id, and an event names only the device, so each device keeps
// the largest feature_length among its nodes for the padding.
std::map<std::string, std::size_t> feature_lengths() {
  std::map<std::string, std::size_t> out;
  for (const auto& node : sim::hardware::tree()->nodes)
    out[node.device_id] = std::max<std::size_t>(out[node.device_id], node.feature_length);
  return out;
}

// A flash write's frame carries random filler that the library draws anew for
// every write; its header still says what was written where.
constexpr std::string_view kFlashWrite = "08 A8 22";
constexpr std::size_t kFlashWriteHeader = 4;

std::string without_random_filler(std::string payload) {
  if (!payload.starts_with(kFlashWrite)) return payload;
  // The payload is hex with three characters a byte ("XX "), so byte n starts at 3n and the 4-byte
  // header ends at 12; each later byte's digits become "..", e.g. "08 A8 22 10 5F" turns into "08
  // A8 22 10 ..", with the blanks kept.
  for (std::size_t at = kFlashWriteHeader * 3; at < payload.size(); at += 3) payload.replace(at, 2, "..");
  return payload;
}

}  // namespace

std::optional<std::string> linux_backend_unavailable() {
  // The bus is checked before the programs, so a missing umockdev is the reason given even when
  // the programs are missing too.
  if (auto reason = BusProbe::unavailable()) return reason;
  for (const char* program : {"capctl", "velmora-pctinfo", "velmora-pagebuttons"})
    if (linux_bin_dir().empty() || !std::filesystem::exists(linux_bin_dir() / program))
      return std::string("the Linux backend's programs are not built: VELMORA_LINUX_BIN_DIR names no folder with ") +
             program + " (scripts/test.sh builds them into build-linux)";
  return std::nullopt;
}

std::string linux_program(const std::string& name) { return (linux_bin_dir() / name).string(); }

std::vector<std::string> device_exchanges(const std::vector<sim::Event>& events) {
  const auto lengths = feature_lengths();
  std::vector<std::string> out;
  for (const auto& event : events) {
    std::string payload = event.payload;
    if (event.kind == "set_feature" || event.kind == "get_feature") {
      // Hex with single blanks takes 3n-1 characters for n bytes, so appending " 00" up to that
      // size gives the device's full length, e.g. "F2" with a length of 4 grows to "F2 00 00 00",
      // 11 characters.
      const auto length = lengths.contains(event.target) ? lengths.at(event.target) : 0;
      while (payload.size() < length * 3 - 1) payload += " 00";
    } else if (event.kind != "indexed_string") {
      // Events of any other kind are left out of the list.
      continue;
    }
    out.push_back(event.kind + " " + event.target + " " + without_random_filler(payload));
  }
  return out;
}

void expect_same_exchanges(const std::vector<std::string>& actual, const std::vector<std::string>& expected) {
  // With both ends given, std::mismatch stops at the first differing pair or at the end of the
  // shorter list, so when one list is a prefix of the other the failure names the first extra
  // exchange and shows "(none)" for the short side.
  const auto parted = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
  if (parted.first == actual.end() && parted.second == expected.end()) return;
  ADD_FAILURE() << "exchange " << (parted.first - actual.begin()) << " of " << actual.size() << " (expected "
                << expected.size() << ")\n  got:      " << (parted.first == actual.end() ? "(none)" : *parted.first)
                << "\n  expected: " << (parted.second == expected.end() ? "(none)" : *parted.second);
}

std::string deny_node_script(const std::string& node) {
  // The testbed's nodes are links to pseudo-terminals, which only their owner
  // may open: the other nodes are opened to everyone, the denied one becomes a
  // file nobody may open.
  const std::string file = "\"$UMOCKDEV_DIR" + node + "\"";
  // readlink -f resolves each hidraw link so the chmod reaches the pseudo-terminal itself; the
  // denied node is then removed and recreated as an empty file with mode 000.
  std::string script = "for n in \"$UMOCKDEV_DIR\"/dev/hidraw*; do chmod 666 \"$(readlink -f \"$n\")\"; done && "
                       "chmod -R a+rwX \"$UMOCKDEV_DIR/dev\" \"$UMOCKDEV_DIR/ioctl\" && rm " + file + " && touch " +
                       file + " && chmod 000 " + file;
  // As root the testbed's folder is opened to others as well, so a command run through
  // as_nobody_prefix can still get into it.
  if (::geteuid() == 0) script += " && chmod 755 \"$UMOCKDEV_DIR\"";
  return script;
}

std::string as_nobody_prefix() {
  // 65534 serves as nobody's user and group; an ordinary user is already held back by mode 000, so
  // no prefix is needed then.
  return ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
}

}  // namespace velmora_test
