// Machine profiles (JSON files given to velmora-sim init): a profile is taken
// whole or refused with an error, and a machine made from it answers status.
#include <cstdint>
#include <cstdlib>
#include <exception>

#include "fuzz_machine.h"
#include "sim/machine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::machine();
  const auto profile = nlohmann::json::parse(data, data + size, nullptr, false);
  if (profile.is_discarded()) return 0;
  bool made = false;
  try {
    made = sim::init_machine(profile, true);
  } catch (const std::exception&) {
    return 0;  // refused with an error
  }
  if (made) sim::status();
  return 0;
}
