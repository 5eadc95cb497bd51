/*
 * Makes one simulated machine per fuzzing process in a fresh temporary folder. The folder is named
 * through VELMORA_MACHINE, runs on the virtual clock with the built-in "empty" profile and is
 * removed at exit. Scratch files are written inside it.
 */
#include "fuzz_machine.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/os.h"
#include "sim/machine.h"

namespace fuzz {

const std::filesystem::path& machine() {
  static const std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    ::setenv("VELMORA_MACHINE", pattern.c_str(), 1);
    platform::os::set_virtual_clock(true);
    sim::init_machine(*sim::find_profile("empty"), true);
    // atexit takes only a plain function, so the handler is captureless and finds the folder again
    // through the environment variable.
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(std::getenv("VELMORA_MACHINE"), ignored);
    });
    return std::filesystem::path(pattern);
  }();
  return dir;
}

std::filesystem::path scratch_file(const char* name, const void* bytes, std::size_t size) {
  const auto path = machine() / name;
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(static_cast<const char*>(bytes),
                                                               static_cast<std::streamsize>(size));
  return path;
}

}  // namespace fuzz
