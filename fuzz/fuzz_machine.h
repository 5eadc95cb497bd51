// Targets that read or write through the platform layer work on a simulated
// machine of their own, made once per fuzzing process in a temporary folder.
#pragma once
#include <filesystem>

namespace fuzz {

// Creates the machine from the built-in "empty" profile on first use.
const std::filesystem::path& machine();
// A scratch file in the machine's folder, holding `bytes`.
std::filesystem::path scratch_file(const char* name, const void* bytes, std::size_t size);

}  // namespace fuzz
