// A program that works on controller 0 beside other processes doing the same.
//   caplib_turn_child serve clickmode|righttime|screen|writetoflash|loadflash|sendpos|initdefaults|setdefaults|setcurrall
//     for each line read from standard input sets the value it holds, saves
//     the set to flash, loads it from flash, sends the POS configuration,
//     writes the defaults to flash, stores the backup set or saves the set it
//     holds, and answers with the result on a line; says "ready" first, once
//     it has loaded the set.
//   caplib_turn_child brackets flash|pos <count>
//     runs <count> maintenance-mode exchanges (flash reads, or POS
//     configuration sends); prints and exits with the number that failed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>

#include "caplib/caplib.h"

namespace {

int serve(const std::function<int(int)>& call) {
  std::cout << "ready" << std::endl;
  std::string line;
  while (std::getline(std::cin, line)) std::cout << call(std::atoi(line.c_str())) << std::endl;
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
  if (argc == 3 && std::strcmp(argv[1], "serve") == 0) {
    if (GetCurrAllParamasReg(0) == 0) return 255;
    const std::string what = argv[2];
    if (what == "clickmode") return serve([](int value) { return SetClickMode(0, value); });
    if (what == "righttime") return serve([](int value) { return SetRightTime(0, value); });
    if (what == "screen") return serve([](int value) { return SetPCTScreenNumber(0, value); });
    if (what == "writetoflash") return serve([](int) { return WriteToFlash(0); });
    if (what == "loadflash") return serve([](int) { return GetCurrAllParamasFlash(0); });
    if (what == "sendpos") return serve([](int) { return SendPOSConfig(0); });
    if (what == "initdefaults") return serve([](int) { return InitDefaultParamas(0); });
    if (what == "setdefaults") return serve([](int) { return SetDefaultParamas(0); });
    if (what == "setcurrall") return serve([](int) { return SetCurrAllParamas(0); });
  }
  if (argc == 4 && std::strcmp(argv[1], "brackets") == 0)
    return run_brackets(std::strcmp(argv[2], "flash") == 0, std::atoi(argv[3]));
  return 255;
}
