// A program that changes one setting of controller 0 again and again, as a
// script would, beside another process doing the same with another setting.
// Before every change it reloads the set and checks that its own previous
// change is still stored. Prints and exits with the number of changes found
// undone (or 255 when a change was refused).
//   caplib_setting_turns frequency|duration <count>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "caplib/caplib.h"

int main(int argc, char** argv) {
  if (argc != 3) return 255;
  const bool frequency = std::strcmp(argv[1], "frequency") == 0;
  const int count = std::atoi(argv[2]);
  const int values[2] = {frequency ? 1000 : 20, frequency ? 1500 : 30};
  InitialPCTReslib(0, 1);
  if (GetCurrAllParamasReg(0) == 0) GetCurrAllParamasFlash(0);
  int undone = 0;
  int last = -1;
  for (int k = 0; k < count; ++k) {
    GetCurrAllParamasReg(0);
    const int stored = frequency ? static_cast<int>(GetFrequency(0)) : GetDuration(0);
    if (last != -1 && stored != last) ++undone;
    const int value = values[k % 2];
    if ((frequency ? SetFrequency(0, value) : SetDuration(0, value)) != 1) return 255;
    last = value;
  }
  std::printf("%d\n", undone);
  return undone;
}
