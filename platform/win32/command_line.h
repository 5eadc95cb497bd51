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

}  // namespace platform::win32
