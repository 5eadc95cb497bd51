// capcheck [default|digitizer|check|previous|update]: checks the attached PCT
// controllers after a driver installation and leaves marker files in the
// current directory; prints nothing and always exits with 1.
#include <cstdint>
#include <cstdlib>

#include "checks.h"
#include "platform/startup.h"
#include "time_limit.h"

namespace {

constexpr std::uint64_t kCheckLimitMs = 120'000;
constexpr int kExitCode = 1;

}  // namespace

int main(int argc, char** argv) {
  if (const int code = platform::require_machine("capcheck")) return code;
  using capcheck::Mode;
  const Mode mode = argc > 1 ? capcheck::parse_mode(argv[1]) : Mode::None;
  capcheck::initialise(mode);
  if (mode == Mode::Digitizer) {
    capcheck::switch_to_digitizer();
  } else if (mode == Mode::Update) {
    capcheck::test_firmware_revision();
  } else if (!capcheck::run_with_time_limit([mode] { capcheck::check_devices(mode); }, kCheckLimitMs)) {
    // The check is still running in the library; leave without tearing it down.
    std::_Exit(kExitCode);
  }
  return kExitCode;
}
