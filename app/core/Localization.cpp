// The shared language state and the caption reader.
#include "Localization.h"

#include "platform/profile.h"

std::uint16_t LanguageID = 0x0409;
std::filesystem::path LanguageFile;
ui::Font AppFont = ui::Font::Points(L"DEFAULT", 0);

namespace {
// Captions are read into a buffer of 4096 characters with its terminator.
constexpr std::size_t kLongestCaption = 4095;

// LanguageFile as it was read; captions are asked of this copy.
struct ReadLanguage {
  std::filesystem::path file;
  platform::profile::Contents contents;
  bool read = false;
};
ReadLanguage read_language;
}  // namespace

void ReadLanguageFile() {
  read_language = {LanguageFile, platform::profile::Contents::read(LanguageFile), true};
}

std::wstring ReadLangString(std::wstring_view section, std::wstring_view key, std::wstring_view fallback) {
  if (!read_language.read || read_language.file != LanguageFile) ReadLanguageFile();
  std::wstring text = read_language.contents.read_string(section, key, fallback);
  if (text.size() > kLongestCaption) text.resize(kLongestCaption);
  return text;
}
