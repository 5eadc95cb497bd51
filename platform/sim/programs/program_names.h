// Names of the simulated machine's programs outside the suite, as the first word
// of a command line gives them (lower case, without ".exe"), and of their host.
#pragma once
#include <array>
#include <string_view>

namespace sim::programs {

inline constexpr std::string_view kHost = "velmora-simprog";
// The host's own verb for running a batch file: velmora-simprog batch <file>.
inline constexpr std::string_view kBatch = "batch";

inline constexpr std::string_view kCalibwiz = "calibwiz";
inline constexpr std::string_view kSketchprobe = "sketchprobe";
inline constexpr std::string_view kResscreenmap = "resscreenmap";
inline constexpr std::string_view kDevcon = "devcon";
// The manual right-click program: it owns a window of its own class while it runs.
inline constexpr std::string_view kAltclick = "altclick";
// The Windows tablet settings that reslib opens.
inline constexpr std::string_view kTabletPc = "tabletpc";
// The System Information tool, found through its registry path.
inline constexpr std::string_view kMsInfo = "msinfo32";

inline constexpr std::array kSimulated = {kCalibwiz, kSketchprobe, kResscreenmap, kDevcon, kAltclick, kTabletPc, kMsInfo};

}  // namespace sim::programs
