// Child processes of this process: spawning, waiting with or without limit and
// the exit codes of children that have ended.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sim::children {

struct Launch {
  std::filesystem::path executable;
  std::vector<std::string> arguments;  // argv, program name first
};

struct SpawnOptions {
  std::filesystem::path working_directory;  // empty: this process's
  bool new_process_group = false;
  std::vector<std::string> environment;     // NAME=value, complete
};

// The child's id, or 0 when it cannot be started.
std::int64_t spawn(const Launch& launch, const SpawnOptions& options);
// The exit code; nullopt on time-out or when the id is not a child of this process.
std::optional<int> wait(std::int64_t id, std::optional<std::uint32_t> timeout_ms);
bool running(std::int64_t id);

}  // namespace sim::children
