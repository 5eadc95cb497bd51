// velmora-simprog <program> [arguments...]: runs one simulated program of the
// machine named by VELMORA_MACHINE and exits with its exit code.
#include <cstdio>
#include <exception>

#include "program_table.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: velmora-simprog <program> [arguments...]\n");
    return 2;
  }
  const auto program = sim::programs::find_program(argv[1]);
  if (!program) {
    std::fprintf(stderr, "velmora-simprog: no simulated program '%s'\n", argv[1]);
    return 2;
  }
  try {
    return program(argv[1], std::vector<std::string>(argv + 2, argv + argc));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "velmora-simprog %s: %s\n", argv[1], error.what());
    return 1;
  }
}
