// Starting programs and batch files on the simulated machine. Every start is
// recorded in the machine's event log; children are pointed at the same machine
// and the same kind of clock.
#include "platform/process.h"

#include <unistd.h>

#include "platform/os.h"
#include "process_children.h"
#include "process_resolve.h"
#include "sim/events.h"
#include "sim/machine.h"
#include "sim/windows.h"

extern char** environ;

namespace platform::process {
namespace {

std::vector<std::string> child_environment() {
  const std::string machine = "VELMORA_MACHINE=" + sim::machine_directory().string();
  const std::string clock = std::string("VELMORA_CLOCK=") + (os::virtual_clock() ? "virtual" : "real");
  std::vector<std::string> environment{machine, clock};
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view text(*entry);
    if (!text.starts_with("VELMORA_MACHINE=") && !text.starts_with("VELMORA_CLOCK=")) environment.emplace_back(text);
  }
  return environment;
}

// The log is a record of what happened; failing to write it does not stop a start.
void record(std::string_view kind, std::string_view target, std::string_view payload) {
  try {
    sim::append_event(kind, target, payload);
  } catch (const std::exception&) {
  }
}

std::string start_payload(const StartOptions& options, std::string_view outcome) {
  std::string payload = options.show == Show::Hidden ? "hidden" : "shown";
  payload += options.new_process_group ? " new-group " : " same-group ";
  payload += outcome;
  return payload;
}

}  // namespace

bool windows_programs_available() { return true; }

Process start(const std::string& command_line, const StartOptions& options) {
  const auto words = split_command_line(command_line);
  const std::string program = words.empty() ? std::string() : words[0];
  const auto launch = sim::process_resolve::resolve(command_line, options.working_directory);
  // The start is logged before the child runs, so that it precedes whatever the child logs.
  record("process", program, start_payload(options, launch ? command_line : "not-started " + command_line));
  const std::int64_t id =
      launch ? sim::children::spawn(*launch, {options.working_directory, options.new_process_group, child_environment()})
             : 0;
  if (launch && !id) record("process", program, "failed " + command_line);
  // A program's window exists once its start has returned: the machine does
  // not model the program's start-up time.
  if (id)
    if (const auto window_class = sim::process_resolve::window_class(*launch))
      sim::windows::create(*window_class, *window_class, *window_class);
  return Process(id);
}

std::optional<int> wait(const Process& process, std::optional<std::uint32_t> timeout_ms) {
  if (!process.valid()) return std::nullopt;
  return sim::children::wait(process.id(), timeout_ms);
}

bool running(const Process& process) { return process.valid() && sim::children::running(process.id()); }

std::optional<int> run_batch(const std::filesystem::path& batch_file) {
  const auto launch = sim::process_resolve::batch(batch_file);
  record("batch", batch_file.string(), launch ? "hidden new-group" : "not-started");
  const std::int64_t id =
      launch ? sim::children::spawn(*launch, {batch_file.parent_path(), true, child_environment()}) : 0;
  if (launch && !id) record("batch", batch_file.string(), "failed");
  if (!id || !sim::children::wait(id, std::nullopt)) return std::nullopt;
  return 0;  // the wait's own result: the batch has ended
}

}  // namespace platform::process
