// display layout | rotate | vendor: change the machine's displays.
#include <cstdio>
#include <string>
#include <vector>

#include "command.h"
#include "sim/displays.h"
#include "sim/store.h"

namespace velmora_sim {
namespace {

platform::display::Rect parse_rect(const std::string& text) {
  platform::display::Rect r;
  char end = 0;
  if (std::sscanf(text.c_str(), "%d,%d,%d,%d%c", &r.left, &r.top, &r.right, &r.bottom, &end) != 4 ||
      r.right <= r.left || r.bottom <= r.top)
    throw CommandError("bad rectangle \"" + text + "\" (left,top,right,bottom with right > left, bottom > top)");
  return r;
}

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
  auto* display_cmd = app.get_subcommand("display");

  auto* layout_cmd = display_cmd->add_subcommand("layout", "Replace the monitors by these rectangles");
  static std::vector<std::string> rects;
  layout_cmd->add_option("rects", rects, "left,top,right,bottom per monitor (\\\\.\\DISPLAY1, 2, ... in order)")
      ->required()
      ->allow_extra_args(false);
  layout_cmd->callback([] {
    std::vector<platform::display::Rect> parsed;
    for (const auto& text : rects) parsed.push_back(parse_rect(text));
    change([&] { sim::displays::set_layout(parsed); });
  });

  auto* rotate_cmd = display_cmd->add_subcommand("rotate", "Set a display's orientation");
  static std::string display;
  static int degrees = 0;
  rotate_cmd->add_option("display", display, "DISPLAY2, \\\\.\\DISPLAY2 or 2")->required();
  rotate_cmd->add_option("degrees", degrees, "0, 90, 180 or 270")->required();
  rotate_cmd->callback([] { change([] { sim::displays::rotate(display, degrees); }); });

  auto* vendor_cmd = display_cmd->add_subcommand("vendor", "Make a vendor display library present or absent");
  static std::string library, presence;
  vendor_cmd->add_option("library", library, "a or b")->required()->check(CLI::IsMember({"a", "b"}));
  vendor_cmd->add_option("presence", presence, "on or off")->required()->check(CLI::IsMember({"on", "off"}));
  vendor_cmd->callback([] {
    change([] { sim::displays::set_vendor("vendor_" + library, {{"present", presence == "on"}}); });
  });
}

}  // namespace velmora_sim
