// init, status, log.
#include <algorithm>
#include <cstdio>
#include <iostream>

#include "command.h"
#include "sim/capfilt.h"
#include "sim/events.h"
#include "sim/machine.h"
#include "sim/store.h"

namespace velmora_sim {
namespace {

// Unlike the other commands, init does not require an existing machine. It fails when the profile
// is unknown or when init_machine refuses because a machine exists and force is not set.
void init(const std::string& profile_name, bool force) {
  const auto profile = sim::find_profile(profile_name);
  if (!profile) throw CommandError("no profile \"" + profile_name + "\" (built-in name or JSON file)");
  if (!sim::init_machine(*profile, force))
    throw CommandError("a machine exists at " + sim::machine_directory().string() + " (use --force to replace it)");
  std::cout << "machine created at " << sim::machine_directory().string() << "\n";
}

// "\\.\DISPLAY2 1280x1024-1280+0, rotated 90, primary": the geometry as `display layout` takes it.
std::string describe_monitor(const nlohmann::json& m) {
  // A monitor without a rect reads as zeros, printed as 0x0+0+0.
  const auto& r = m.value("rect", nlohmann::json::array({0, 0, 0, 0}));
  const int left = r[0], top = r[1], right = r[2], bottom = r[3];
  char geometry[64];
  // %+d always writes a sign, so the text parses back with display layout: left -1280 and top 0
  // give "1280x1024-1280+0".
  std::snprintf(geometry, sizeof geometry, "%dx%d%+d%+d", right - left, bottom - top, left, top);
  return m.value("device_name", "?") + " " + geometry + ", rotated " + std::to_string(m.value("orientation", 0)) +
         (m.value("primary", false) ? ", primary" : "");
}

void print_status(const nlohmann::json& s) {
  std::cout << "machine   " << s["directory"].get<std::string>() << " (profile " << s["profile"].dump() << ")\n";
  const auto& os = s["os"];
  std::cout << "os        " << os.value("major", 0) << "." << os.value("minor", 0) << " build " << os.value("build", 0)
            << ", language " << os.value("language", 0) << ", code page " << os.value("code_page", 0)
            << (os.value("extended_version_fails", false) ? ", extended version query fails" : "") << "\n";
  const auto& displays = s["displays"];
  if (displays.is_object() && displays.contains("monitors"))
    for (const auto& m : displays["monitors"]) std::cout << "display   " << describe_monitor(m) << "\n";
  for (const auto& w : s["windows"])
    std::cout << "window    " << w["title"].get<std::string>() << " (class " << w["class"].get<std::string>() << ")\n";
  // Only driver names are printed; each entry's value is ignored.
  for (const auto& [name, on] : s["drivers"].items()) std::cout << "driver    " << name << "\n";
  if (s.contains("capfilt"))
    for (const auto& line : sim::capfilt::describe(s["capfilt"])) std::cout << "capfilt   " << line << "\n";
  for (const auto& d : s["devices"]) {
    std::cout << "device    " << d["id"].get<std::string>() << ": " << d["kind"].get<std::string>() << " on "
              << d["bus"].get<std::string>() << (d["attached"].get<bool>() ? "" : " (unplugged)") << "\n";
    for (const auto& n : d["nodes"])
      std::cout << "          " << n["instance_id"].get<std::string>() << (n["present"].get<bool>() ? "" : " [absent]")
                << (n["disabled"].get<bool>() ? " [disabled]" : "") << "\n";
    // The firmware description is multi-line text; each line is printed indented under its device.
    if (d.contains("firmware")) {
      std::istringstream lines(d["firmware"].get<std::string>());
      for (std::string line; std::getline(lines, line);) std::cout << "          " << line << "\n";
    }
  }
  // The two values are printed as their JSON text.
  std::cout << "events    " << s["last_event"] << " (the newest " << s["event_limit"] << " kept)\n";
}

// Streams the log, one event at a time, from one snapshot of it.
void print_log(std::int64_t since, const std::string& kind) {
  // One read transaction covers the whole function, so the first sequence number and the events
  // streamed come from the same state.
  sim::Transaction snapshot(sim::Transaction::Mode::Read);
  // The first sequence wanted; any since below 0 clamps to 1, and since 0 also gives 1.
  const std::int64_t wanted = std::max<std::int64_t>(since + 1, 1);
  const std::int64_t first = sim::first_event_seq();
  // With first 40 and since 10, wanted is 11 and the warning reads "events 11 to 39 were dropped".
  // It goes to stderr so stdout holds only events.
  if (first > wanted)
    std::cerr << "velmora-sim: events " << wanted << " to " << first - 1
              << " were dropped; the machine keeps the newest " << sim::event_limit() << "\n";
  sim::for_each_event_since(since, kind, [](const sim::Event& event) { std::cout << sim::format_event(event) << "\n"; });
}

}  // namespace

void add_machine_commands(CLI::App& app) {
  auto* init_cmd = app.add_subcommand("init", "Create the machine from a profile");
  // Static because CLI11 fills it during parse and the callback reads it afterwards; demo is the
  // default profile.
  static std::string profile = "demo";
  static bool force = false;
  init_cmd->add_option("--profile", profile, "Built-in profile name or JSON file");
  init_cmd->add_flag("--force", force, "Replace an existing machine");
  init_cmd->callback([] { init(profile, force); });

  auto* status_cmd = app.add_subcommand("status", "Describe the machine");
  static bool as_json = false;
  status_cmd->add_flag("--json", as_json, "Print JSON");
  status_cmd->callback([] {
    require_machine();
    const auto s = sim::status();
    // JSON output is indented two spaces; the text form is print_status.
    if (as_json)
      std::cout << s.dump(2) << "\n";
    else
      print_status(s);
  });

  auto* log_cmd = app.add_subcommand("log", "Print the event log");
  static std::int64_t since = 0;
  static std::string kind;
  log_cmd->add_option("--since", since, "Only events after this sequence number");
  log_cmd->add_option("--kind", kind, "Only events of this kind");
  log_cmd->callback([] {
    require_machine();
    print_log(since, kind);
  });
}

}  // namespace velmora_sim
