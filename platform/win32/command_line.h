// A command line split into the program and the rest, as the shell takes
// them apart: the first token, quoted or up to the first blank.
#pragma once
#include <string>
#include <string_view>

namespace platform::win32 {

struct ProgramAndArguments {
  std::wstring program;    // without its quotes
  std::wstring arguments;  // as written, leading blanks dropped
};

ProgramAndArguments split_command_line(std::wstring_view command_line);

// The command line with its program quoted and as a full path: a program
// named without a full path is taken in folder (which ends in a backslash).
std::wstring with_program_in(std::wstring_view command_line, std::wstring_view folder);

}  // namespace platform::win32
