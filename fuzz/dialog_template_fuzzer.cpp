// Dialog templates, symbol headers and image tables: any bytes give a value or
// an error with a line inside the text, never a crash.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

#include "ui/resource_script.h"

namespace {

// The shipped ids, so that the project's own templates resolve.
const ui::Symbols& shipped_symbols() {
  static const ui::Symbols symbols = [] {
    std::ifstream header(VELMORA_SOURCE_RESOURCES "/resource.h");
    std::ostringstream text;
    text << header.rdbuf();
    auto parsed = ui::ParseSymbols(text.str(), "resource.h");
    if (!parsed.ok()) std::abort();
    return *parsed.value;
  }();
  return symbols;
}

int lines_in(std::string_view text) {
  int lines = 1;
  for (char c : text) lines += c == '\n';
  return lines;
}

void check_error(const ui::ParseError& error, std::string_view text) {
  if (error.message.empty() || error.line < 0 || error.line > lines_in(text) + 1) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto dialog = ui::ParseDialog(text, "fuzz.rc", shipped_symbols());
  if (!dialog.ok()) check_error(dialog.error, text);
  else
    for (const auto& control : dialog.value->controls)
      if (control.line < 1 || control.line > lines_in(text)) std::abort();
  auto symbols = ui::ParseSymbols(text, "fuzz.h");
  if (!symbols.ok()) check_error(symbols.error, text);
  auto images = ui::ParseImageTable(text, "fuzz.rc", shipped_symbols());
  if (!images.ok()) check_error(images.error, text);
  return 0;
}
