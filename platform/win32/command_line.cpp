/*
 * Splits a command line into its first token and the rest, and rebuilds it with that token quoted
 * and prefixed with a folder unless it already names a drive or share path. with_program_in goes
 * through split_command_line, so both use one rule: a leading quote runs to the next quote,
 * otherwise the token ends at the first space or tab.
 */
#include "command_line.h"

namespace platform::win32 {

ProgramAndArguments split_command_line(std::wstring_view line) {
  const std::size_t begin = line.find_first_not_of(L" \t");
  // An empty or all-blank line gives both fields empty, and with_program_in then returns the line
  // unchanged.
  if (begin == std::wstring_view::npos) return {};
  line.remove_prefix(begin);
  ProgramAndArguments out;
  std::size_t rest;
  if (line.front() == L'"') {
    const std::size_t close = line.find(L'"', 1);
    // For "C:\a b\p.exe" -x the closing quote is at 13, so the program is the 12 characters from
    // index 1, C:\a b\p.exe. With no closing quote the program runs to the end and no arguments
    // remain.
    out.program = std::wstring(line.substr(1, close == std::wstring_view::npos ? std::wstring_view::npos : close - 1));
    rest = close == std::wstring_view::npos ? line.size() : close + 1;
  } else {
    const std::size_t blank = line.find_first_of(L" \t");
    out.program = std::wstring(line.substr(0, blank));
    rest = blank == std::wstring_view::npos ? line.size() : blank;
  }
  const std::size_t arguments = line.find_first_not_of(L" \t", rest);
  if (arguments != std::wstring_view::npos) out.arguments = std::wstring(line.substr(arguments));
  return out;
}

namespace {

// A drive's path (C:\...) or a share's (\\server\...).
bool full_path(std::wstring_view path) {
  // C:\x and \\srv\s count as full; drive-relative C:x and root-relative \x do not, so they get
  // the folder put in front.
  return path.starts_with(L"\\\\") || (path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/'));
}

}  // namespace

std::wstring with_program_in(std::wstring_view command_line, std::wstring_view folder) {
  const ProgramAndArguments split = split_command_line(command_line);
  if (split.program.empty()) return std::wstring(command_line);
  const bool full = full_path(split.program);
  const std::wstring program = full ? split.program : std::wstring(folder) + split.program;
  return L"\"" + program + L"\"" + (split.arguments.empty() ? L"" : L" " + split.arguments);
}

}  // namespace platform::win32
