// display layout | rotate | vendor: change the machine's displays.
#include <cstdio>
#include <string>
#include <vector>

#include "command.h"
#include "sim/displays.h"
#include "sim/store.h"

namespace velmora_sim {
namespace {

// WIDTHxHEIGHT+LEFT+TOP with signed offsets: 1280x1024-1280+0 lies left of the origin.
platform::display::Rect parse_geometry(const std::string& text) {
  int width = 0, height = 0, left = 0, top = 0, used = 0;
  // %d reads the sign too, so "+" and "-" act as separators; "1280x1024-1280+0" reads left -1280
  // and top 0. %n must cover the whole text, so trailing characters fail.
  if (std::sscanf(text.c_str(), "%dx%d%d%d%n", &width, &height, &left, &top, &used) != 4 ||
      used != static_cast<int>(text.size()) || width <= 0 || height <= 0)
    throw CommandError("bad geometry \"" + text + "\" (WIDTHxHEIGHT+LEFT+TOP, e.g. 1280x1024-1280+0)");
  // For the example above, the result is {-1280, 0, 0, 1024}: right and bottom are left + width
  // and top + height.
  return {left, top, left + width, top + height};
}

// Checks the machine and then runs the change; store errors become CommandError.
template <class Change>
void change(Change&& body) {
  require_machine();
  try {
    body();
  } catch (const sim::StoreError& e) {
    throw CommandError(e.what());
  }
}

}  // namespace

void add_display_layout_commands(CLI::App& app) {
  // Needs add_display_commands to have run first, since this attaches to the display subcommand it
  // creates.
  auto* display_cmd = app.get_subcommand("display");

  auto* layout_cmd = display_cmd->add_subcommand("layout", "Replace the monitors by these geometries");
  static std::vector<std::string> geometries;
  layout_cmd->add_option("geometries", geometries, "WIDTHxHEIGHT+LEFT+TOP per monitor (\\\\.\\DISPLAY1, 2, ... in order)")
      ->required();
  layout_cmd->callback([] {
    std::vector<platform::display::Rect> parsed;
    // Every geometry is parsed before the change, so one bad entry leaves the layout untouched.
    for (const auto& text : geometries) parsed.push_back(parse_geometry(text));
    change([&] { sim::displays::set_layout(parsed); });
  });

  auto* rotate_cmd = display_cmd->add_subcommand("rotate", "Set a display's orientation");
  static std::string display;
  static int degrees = 0;
  rotate_cmd->add_option("display", display, "DISPLAY2, \\\\.\\DISPLAY2 or 2")->required();
  rotate_cmd->add_option("degrees", degrees, "0, 90, 180 or 270")->required()->check(CLI::IsMember({0, 90, 180, 270}));
  rotate_cmd->callback([] { change([] { sim::displays::rotate(display, degrees); }); });

  auto* vendor_cmd = display_cmd->add_subcommand("vendor", "Make a vendor display library present or absent");
  static std::string library, presence;
  vendor_cmd->add_option("library", library, "a or b")->required()->check(CLI::IsMember({"a", "b"}));
  vendor_cmd->add_option("presence", presence, "on or off")->required()->check(CLI::IsMember({"on", "off"}));
  vendor_cmd->callback([] {
    // The library letter names the entry "vendor_a" or "vendor_b".
    change([] { sim::displays::set_vendor("vendor_" + library, {{"present", presence == "on"}}); });
  });
}

}  // namespace velmora_sim
