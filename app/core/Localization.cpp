// The shared language state and the caption reader.
#include "Localization.h"

#include "platform/profile.h"

std::uint16_t LanguageID = 0x0409;
std::filesystem::path LanguageFile;
ui::Font AppFont = ui::Font::Points(L"DEFAULT", 0);

namespace {
// Captions are read into a buffer of 4096 characters with its terminator.
constexpr std::size_t kLongestCaption = 4095;
}  // namespace

std::wstring ReadLangString(std::wstring_view section, std::wstring_view key, std::wstring_view fallback) {
  std::wstring text = platform::profile::read_string(LanguageFile, section, key, fallback);
  if (text.size() > kLongestCaption) text.resize(kLongestCaption);
  return text;
}
