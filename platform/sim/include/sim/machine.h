// The simulated machine as a whole: where it lives, creating it from a profile,
// and its built-in profiles.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sim {

// VELMORA_MACHINE, else ($XDG_STATE_HOME or ~/.local/state)/velmora/machine.
std::filesystem::path machine_directory();
// True when the machine directory holds an initialised store.
bool machine_exists();
// True when VELMORA_MACHINE names the machine. Only init_machine creates a
// named machine; the per-user default is created from `demo` on first use.
bool machine_named();
// Why programs cannot use the machine, as one line: it is missing, or the user
// cannot write it; nullopt when they can. Creates the default machine when it
// is not there yet.
std::optional<std::string> machine_problem();

// Names of the profiles compiled into the library.
std::vector<std::string> builtin_profiles();
// A built-in profile by name, or a profile file by path; nullopt when neither
// exists. Throws StoreError for a file that is not valid JSON.
std::optional<nlohmann::json> find_profile(const std::string& name_or_file);

// Creates the machine in machine_directory() from a profile. An existing
// machine is kept unless `force` is set; returns false when it was kept.
bool init_machine(const nlohmann::json& profile, bool force);
// Creates the machine from the built-in demo profile unless it exists.
void ensure_machine();

// Machine-wide summary, as `velmora-sim status --json` prints it.
nlohmann::json status();

}  // namespace sim
