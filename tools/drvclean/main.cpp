// drvclean <type> <mode>: removes outdated or unwanted touch-driver
// installations; prints nothing. type: digit of bits 1 resistive USB,
// 2 resistive RS-232, 4 PCT ("0" does nothing). mode: "remove" removes
// packages older than those beside the program, "force" removes them all.
#include "cleanup.h"
#include "platform/startup.h"

int main(int argc, char** argv) {
  if (const int code = platform::require_machine("drvclean")) return code;
  if (argc < 3) {
    drvclean::initialise_libraries();
    return 1;
  }
  if (argv[1][0] == '0') return 0;
  return drvclean::clean(drvclean::parse_type(argv[1]), drvclean::parse_mode(argv[2]));
}
