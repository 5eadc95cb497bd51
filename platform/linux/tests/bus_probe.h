// The Linux hid backend inside a testbed: velmora-hidbus serving the current
// machine, with velmora-hidprobe (that backend) as its command, driven line by line.
#pragma once
#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace velmora_test {

class BusProbe {
 public:
  // Why the bus cannot run here, if it cannot.
  static std::optional<std::string> unavailable();

  explicit BusProbe(const std::string& layout = "interface");
  ~BusProbe();
  BusProbe(const BusProbe&) = delete;
  BusProbe& operator=(const BusProbe&) = delete;

  // One command and its answer; {"ok": false, "error": ...} when the probe is gone.
  nlohmann::json ask(const std::string& command);
  // Ends the probe and the bus; the bus's exit status.
  int finish();
  // What the probe and the bus said on stderr so far.
  std::string errors() const;

 private:
  pid_t pid_ = -1;
  FILE* to_probe_ = nullptr;
  FILE* from_probe_ = nullptr;
  std::filesystem::path error_file_;
};

}  // namespace velmora_test
