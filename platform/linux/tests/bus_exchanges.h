// Helpers for running the Linux backend's programs (built in the folder named
// by VELMORA_LINUX_BIN_DIR) inside velmora-hidbus and comparing what their
// controllers saw with a run on the simulated machine.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "sim/events.h"

namespace velmora_test {

// Why the Linux backend's programs cannot run on the bus here, if they cannot.
std::optional<std::string> linux_backend_unavailable();
// The full path of a program of that build.
std::string linux_program(const std::string& name);

// The feature reports and indexed strings among the events, one line each
// ("<kind> <device> <payload>"). Feature reports are zero-padded to the
// device's feature length: the simulated backend logs the caller's length,
// hidraw the collection's declared one, and the controller sees both padded.
// A flash write's random filler shows as "..".
std::vector<std::string> device_exchanges(const std::vector<sim::Event>& events);

// Fails the test at the first exchange where the two runs part, showing it.
void expect_same_exchanges(const std::vector<std::string>& actual, const std::vector<std::string>& expected);

// Shell commands, inside the testbed, that leave a hidraw node in place but
// closed to everyone but root, and the prefix that runs a command as nobody
// when the tests run as root (whom file modes do not hold back).
std::string deny_node_script(const std::string& node);
std::string as_nobody_prefix();

}  // namespace velmora_test
