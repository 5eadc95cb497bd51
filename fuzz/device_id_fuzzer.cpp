// Interface paths, object names and firmware ids as devices report them: the
// identity rules keep to their documented shapes for any text.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "identity.h"
#include "path_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view path(reinterpret_cast<const char*>(data), size);
  if (caplib::unique_id(path).size() > 11) std::abort();
  const std::string col = caplib::col_token(path);
  if (!col.empty() && col.find("COL") == std::string::npos) std::abort();
  caplib::pdo_number(path);
  if (caplib::to_upper(caplib::to_lower(path)) != caplib::to_upper(path)) std::abort();
  if (size >= 4) {
    std::uint32_t id = 0;
    std::memcpy(&id, data, 4);
    const int klass = caplib::protocol_class_of(id);
    if (klass < 1 || klass > 3) std::abort();
    if (caplib::firmware_text_of(id).empty()) std::abort();
  }
  return 0;
}
