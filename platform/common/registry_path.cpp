#include "platform/registry.h"

namespace platform::registry {

bool bad_create_path(std::string_view key) {
  if (key.starts_with('\\')) return true;
  return key.substr(0, key.find_last_not_of('\\') + 1).find("\\\\") != std::string_view::npos;
}

}  // namespace platform::registry
