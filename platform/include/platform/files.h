// Files replaced whole.
#pragma once
#include <filesystem>
#include <string_view>
#include <system_error>

namespace platform::files {

// Writes `bytes` to a new file beside `path` and moves it over `path`, so that
// a reader meanwhile finds the earlier file or the new one, never a part, and
// a write that fails leaves the earlier file as it was. The error of the step
// that failed, or none.
std::error_code replace_whole(const std::filesystem::path& path, std::string_view bytes);

}  // namespace platform::files
