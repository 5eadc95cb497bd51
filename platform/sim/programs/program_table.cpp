/*
 * Maps each program name to its entry point in a fixed table that find_program scans front to
 * back. The table holds batch plus every name in kSimulated; devcon is the one simulated program
 * with a handler of its own.
 */
#include "program_table.h"

#include <array>
#include <utility>

#include "program_names.h"

namespace sim::programs {
namespace {

constexpr std::array<std::pair<std::string_view, Program>, kSimulated.size() + 1> kTable = {{
    {kBatch, run_batch},
    {kCalibwiz, run_recording_program},
    {kSketchprobe, run_recording_program},
    {kResscreenmap, run_recording_program},
    {kDevcon, run_devcon},
    {kAltclick, run_recording_program},
    {kTabletPc, run_recording_program},
    {kMsInfo, run_recording_program},
}};

}  // namespace

Program find_program(std::string_view name) {
  for (const auto& [known, program] : kTable)
    if (known == name) return program;
  return nullptr;
}

}  // namespace sim::programs
