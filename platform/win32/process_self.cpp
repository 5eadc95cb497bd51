// The running program's path and the file version of its version resource.
#include <windows.h>

#include <cstdio>
#include <vector>

#include "platform/os.h"
#include "platform/process.h"
#include "wide_text.h"

namespace platform::process {
namespace {

std::wstring module_file_name() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return {};
    if (length < name.size()) return name.substr(0, length);
    name.assign(name.size() * 2, L'\0');
  }
}

}  // namespace

std::filesystem::path own_path() { return module_file_name(); }

std::string own_directory() {
  const std::wstring name = module_file_name();
  const auto separator = name.find_last_of(L"\\/");
  if (separator == std::wstring::npos) return {};
  // 8-bit text in the ANSI code page, as the callers build file names from it.
  return os::to_ansi(name.substr(0, separator + 1));
}

// From the wide path: the ANSI code page cannot hold every folder's name.
std::string own_folder_command(std::string_view program) {
  const std::wstring name = module_file_name();
  const std::wstring folder = name.substr(0, name.find_last_of(L"\\/") + 1);
  return win32::utf8(L"\"" + folder + win32::wide(program) + L"\"");
}

// "major.minor.patch.build" from the program's version resource; the build's
// own version for a program without one.
std::string own_version() {
  const std::wstring name = module_file_name();
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(name.c_str(), &ignored);
  std::vector<std::uint8_t> data(size);
  VS_FIXEDFILEINFO* info = nullptr;
  UINT info_size = 0;
  if (size == 0 || !GetFileVersionInfoW(name.c_str(), 0, size, data.data()) ||
      !VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &info_size) || info_size < sizeof *info)
    return VELMORA_VERSION;
  char text[64];
  std::snprintf(text, sizeof text, "%lu.%lu.%lu.%lu", static_cast<unsigned long>(HIWORD(info->dwFileVersionMS)),
                static_cast<unsigned long>(LOWORD(info->dwFileVersionMS)),
                static_cast<unsigned long>(HIWORD(info->dwFileVersionLS)),
                static_cast<unsigned long>(LOWORD(info->dwFileVersionLS)));
  return text;
}

}  // namespace platform::process
