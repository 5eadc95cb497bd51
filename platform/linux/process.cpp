// Starting programs on Linux: the suite's own programs beside the running one,
// with the caller's environment. The programs outside the suite and batch
// files are Windows ones and do not start here.
#include "platform/process.h"

#include <unistd.h>

#include "process_children.h"

extern char** environ;

namespace platform::process {
namespace {

std::optional<sim::children::Launch> resolve(const std::string& command_line) {
  auto words = split_command_line(command_line);
  if (words.empty()) return std::nullopt;
  std::string name = std::filesystem::path(words[0]).filename().string();
  if (name.size() > 4 && name.ends_with(".exe")) name.resize(name.size() - 4);
  const std::filesystem::path executable = own_directory() + name;
  if (name.empty() || ::access(executable.c_str(), X_OK) != 0) return std::nullopt;
  words[0] = executable.string();
  return sim::children::Launch{executable, words};
}

std::vector<std::string> environment() {
  std::vector<std::string> out;
  for (char** entry = environ; *entry; ++entry) out.emplace_back(*entry);
  return out;
}

}  // namespace

bool windows_programs_available() { return false; }

Process start(const std::string& command_line, const StartOptions& options) {
  const auto launch = resolve(command_line);
  if (!launch) return {};
  return Process(sim::children::spawn(*launch, {options.working_directory, options.new_process_group, environment()}));
}

std::optional<int> wait(const Process& process, std::optional<std::uint32_t> timeout_ms) {
  if (!process.valid()) return std::nullopt;
  return sim::children::wait(process.id(), timeout_ms);
}

bool running(const Process& process) { return process.valid() && sim::children::running(process.id()); }

std::optional<int> run_batch(const std::filesystem::path&) { return std::nullopt; }

}  // namespace platform::process
