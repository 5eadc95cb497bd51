// A program that works on controller 0 beside another process doing the same.
//   caplib_turn_child set clickmode|righttime
//     sets each value read from standard input, one a line, and answers each
//     with the setter's result on a line of its own.
//   caplib_turn_child brackets flash|pos <count>
//     runs <count> maintenance-mode exchanges (flash reads, or POS
//     configuration sends); prints and exits with the number that failed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "caplib/caplib.h"

namespace {

int set_each_value(int (*setter)(int, int)) {
  std::string line;
  while (std::getline(std::cin, line)) std::cout << setter(0, std::atoi(line.c_str())) << std::endl;
  return 0;
}

int run_brackets(bool flash, int count) {
  int failed = 0;
  unsigned char block[32];
  for (int k = 0; k < count; ++k)
    if ((flash ? LoadCurrDateFromFlash(0, block) : SendPOSConfig(0)) != 1) ++failed;
  std::printf("%d\n", failed);
  return failed > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  InitialPCTReslib(0, 1);
  if (argc == 3 && std::strcmp(argv[1], "set") == 0) {
    if (GetCurrAllParamasReg(0) == 0) return 255;
    if (std::strcmp(argv[2], "clickmode") == 0) return set_each_value(SetClickMode);
    if (std::strcmp(argv[2], "righttime") == 0) return set_each_value(SetRightTime);
  }
  if (argc == 4 && std::strcmp(argv[1], "brackets") == 0)
    return run_brackets(std::strcmp(argv[2], "flash") == 0, std::atoi(argv[3]));
  return 255;
}
