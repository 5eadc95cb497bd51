// Where the Linux backend keeps its registry, settings and named objects: one
// store shared by every user system-wide under /var/lib/velmora, or, for a
// user who cannot write there, one of their own under the XDG state directory.
// VELMORA_STORE names another folder (tests, or a store kept elsewhere).
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "sim/machine.h"
#include "sim/store.h"
#include "store_schema.h"

namespace sim {
namespace {

constexpr const char* kSystemStore = "/var/lib/velmora";

// The folder itself when it exists, else its parent, which creating it needs.
bool writable(const std::filesystem::path& directory) {
  std::error_code ec;
  const auto target = std::filesystem::exists(directory, ec) ? directory : directory.parent_path();
  return ::access(target.c_str(), W_OK) == 0;
}

std::filesystem::path user_store() {
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state) return std::filesystem::path(state) / "velmora";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : "/tmp") / ".local" / "state" / "velmora";
}

// The system's language as Windows names it, from the locale the user runs in.
std::uint16_t locale_language() {
  std::string name;
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = std::getenv(variable); value && *value) {
      name = value;
      break;
    }
  if (name.starts_with("de")) return 0x0407;
  if (name.starts_with("zh_TW") || name.starts_with("zh_HK")) return 0x0404;
  if (name.starts_with("zh")) return 0x0804;
  return 0x0409;
}

}  // namespace

std::filesystem::path machine_directory() {
  if (const char* store = std::getenv("VELMORA_STORE"); store && *store) return store;
  if (writable(kSystemStore)) return kSystemStore;
  return user_store();
}

// The store is made on first use wherever it lives.
bool machine_named() { return false; }

}  // namespace sim

namespace sim::detail {

thread_local bool suppress_auto_create = false;

bool initialised(Transaction& tx) { return tx.state("initialised") == true; }

// A new store holds what the Windows-facing services report: a current
// Windows version, the user's language and UTF-8 as the ANSI code page, in
// which Linux keeps its text.
void populate_default(Transaction& tx) {
  tx.set_state("os", nlohmann::json{{"major", 10}, {"minor", 0}, {"build", 19045}, {"platform", 2},
                                    {"product_type", 1}, {"language", locale_language()}, {"code_page", 65001}});
  tx.set_state("initialised", true);
}

std::string missing_machine() { return "no settings store at " + machine_directory().string(); }

std::string read_only_machine(const std::string& reason) {
  return "the settings store at " + machine_directory().string() + " cannot be written (" + reason + ")";
}

}  // namespace sim::detail
