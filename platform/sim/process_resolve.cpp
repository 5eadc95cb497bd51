/*
 * Turns a command line into a Launch. The first word picks a batch file, a program file given by
 * path, a program file found by name in the program folders, or a simulated program that the host
 * executable runs with the program's name as a verb. Names are matched without regard to case, and
 * a Windows-style path counts only by its last part. The host is itself looked up in the program
 * folders, so every simulated launch fails when it is absent there.
 */
#include "process_resolve.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "platform/devices.h"
#include "platform/process.h"
#include "programs/program_names.h"

namespace sim::process_resolve {
namespace {

namespace fs = std::filesystem;

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

std::string without_suffix(const std::string& name, std::string_view suffix) {
  return name.ends_with(suffix) ? name.substr(0, name.size() - suffix.size()) : name;
}

// The running program's folder, then the suite's program folder when the
// running program lives elsewhere (test programs): VELMORA_BIN_DIR. Never the
// current folder.
std::vector<fs::path> program_folders() {
  // own_directory is empty when the running program's path cannot be read; the environment
  // variable is used only when it is set and non-empty.
  std::vector<fs::path> folders{platform::process::own_directory()};
  if (const char* bin = std::getenv("VELMORA_BIN_DIR"); bin && *bin) folders.emplace_back(bin);
  return folders;
}

bool executable_file(const fs::path& path) {
  std::error_code error;
  // A regular file that this process may execute; an error from the status query counts as false.
  return fs::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

// A file of the folder whose name matches without regard to case, as on Windows.
std::optional<fs::path> find_in(const fs::path& folder, const std::string& lower_name, bool must_execute) {
  std::error_code error;
  // A folder that cannot be opened sets the error and gives an empty iteration; when several names
  // match, the first in directory order wins.
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (lower(entry.path().filename().string()) != lower_name) continue;
    if (must_execute ? executable_file(entry.path()) : entry.is_regular_file(error)) return entry.path();
  }
  return std::nullopt;
}

std::optional<fs::path> find_program(const std::string& lower_name) {
  for (const auto& folder : program_folders())
    if (auto found = find_in(folder, lower_name, true)) return found;
  return std::nullopt;
}

std::optional<children::Launch> host(std::string_view verb, std::vector<std::string> arguments) {
  const auto executable = find_program(std::string(programs::kHost));
  if (!executable) return std::nullopt;
  // argv becomes the host's name, then the verb, then the given arguments; for example, verb X
  // with arguments a and b gives [host, X, a, b].
  arguments.insert(arguments.begin(), {std::string(programs::kHost), std::string(verb)});
  return children::Launch{*executable, std::move(arguments)};
}

fs::path in_working_directory(const std::string& word, const fs::path& working_directory) {
  const fs::path path(word);
  // A relative path is joined to the working folder, or left relative to this process's own
  // current folder when no working folder is given.
  return path.is_absolute() || working_directory.empty() ? path : working_directory / path;
}

// A batch file named without a folder is the program folder's.
std::optional<fs::path> find_batch(const std::string& lower_name) {
  for (const auto& folder : program_folders())
    if (auto found = find_in(folder, lower_name, false)) return found;
  return std::nullopt;
}

// The machine's platform tools sit in its system folder: a path there names
// the simulated tool.
std::optional<std::string> system_tool(const fs::path& path) {
  const std::string stem = lower(path.stem().string());
  const bool tool = stem == programs::kDevcon || stem == programs::kMsInfo;
  const fs::path system = platform::devices::system_root() / "System32";
  // Both sides are normalised and lowered before comparing, so differences of case and . or ..
  // segments do not matter; the verb returned is the lowered stem.
  return tool && lower(path.parent_path().lexically_normal().string()) == lower(system.lexically_normal().string())
             ? std::optional(stem)
             : std::nullopt;
}

}  // namespace

std::optional<children::Launch> resolve(std::string_view command_line, const fs::path& working_directory) {
  std::vector<std::string> words = platform::process::split_command_line(command_line);
  // An empty line or an empty first word starts nothing.
  if (words.empty() || words[0].empty()) return std::nullopt;
  const std::string word = words[0];
  std::vector<std::string> arguments(words.begin() + 1, words.end());

  // A host path names the file itself; a Windows path ("C:\Tools\Devcon.exe")
  // names the program by its last part.
  const bool host_path = word.find('/') != std::string::npos;
  // For a word without a backslash, rfind gives npos and npos + 1 wraps to 0, so the whole word
  // becomes the name; "C:\Tools\Devcon.exe" gives "devcon.exe".
  const std::string name = lower(host_path ? fs::path(word).filename().string() : word.substr(word.rfind('\\') + 1));

  if (name.ends_with(".bat") || name.ends_with(".cmd")) {
    std::error_code error;
    // A batch file named without '/' is looked up by its lowered last part in the program folders,
    // so any Windows folder in the word is dropped.
    const auto file = host_path ? std::optional(in_working_directory(word, working_directory)) : find_batch(name);
    if (!file || !fs::is_regular_file(*file, error)) return std::nullopt;
    // The host receives the batch file's absolute path ahead of the batch's own arguments.
    arguments.insert(arguments.begin(), fs::absolute(*file, error).string());
    return host(programs::kBatch, std::move(arguments));
  }
  if (host_path) {
    const fs::path path = in_working_directory(word, working_directory);
    // A path into the system folder runs the simulated tool, whether or not such a file exists on
    // the host.
    if (const auto tool = system_tool(path)) return host(*tool, std::move(arguments));
    if (!executable_file(path)) return std::nullopt;
    // The words pass through unchanged, so the program sees its path in argv[0] as it was typed.
    return children::Launch{path, std::move(words)};
  }

  // Only a trailing ".exe" is dropped; "tool.exe" searches for a file named "tool" in any case.
  const std::string stem = without_suffix(name, ".exe");
  if (auto executable = find_program(stem)) {
    // argv[0] becomes the found file's own name rather than the word as typed.
    words[0] = executable->filename().string();
    return children::Launch{*executable, std::move(words)};
  }
  // The lowered stem must equal an entry of the simulated list exactly.
  if (std::find(programs::kSimulated.begin(), programs::kSimulated.end(), stem) != programs::kSimulated.end())
    return host(stem, std::move(arguments));
  return std::nullopt;
}

std::optional<std::string> window_class(const children::Launch& launch) {
  const auto& a = launch.arguments;
  // Recognises only launches that host built for altclick: argv starting with the host's name and
  // then that verb.
  if (a.size() >= 2 && a[0] == programs::kHost && a[1] == programs::kAltclick) return std::string(programs::kAltclick);
  return std::nullopt;
}

std::optional<children::Launch> batch(const fs::path& batch_file) {
  std::error_code error;
  if (!fs::is_regular_file(batch_file, error)) return std::nullopt;
  // Unlike resolve, this takes the path as given without searching the program folders, and passes
  // no further arguments.
  return host(programs::kBatch, {fs::absolute(batch_file, error).string()});
}

}  // namespace sim::process_resolve
