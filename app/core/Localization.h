// Localization of the settings program: the shared language state, the caption
// reader, the language catalogue "language.ini" and the language choice at
// start-up and on a change of the selector. No window code: the main window
// fills its selector and re-labels its rows and pages from what this returns.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/profile.h"
#include "ui/font.h"

// The current language: its id, its text file and the font all translated texts use.
extern std::uint16_t LanguageID;
extern std::filesystem::path LanguageFile;
extern ui::Font AppFont;

// One caption from LanguageFile, at most 4095 characters; fallback when the key
// or the file is missing. The file is read once, when the language is chosen
// (or when LanguageFile names another file), not once a caption.
std::wstring ReadLangString(std::wstring_view section, std::wstring_view key, std::wstring_view fallback = {});
// Reads LanguageFile again; every language choice does.
void ReadLanguageFile();

// The folder that holds "language.ini", with its trailing separator: the
// running program's own unless LanguageFolder names another (tests point it at
// a copy of the shipped files, so that a remembered choice stays theirs).
extern std::string LanguageFolder;
std::string ProgramLanguageFolder();

// The catalogue "language.ini" in the program's folder, read when constructed.
class LanguageCatalog {
 public:
  explicit LanguageCatalog(std::string folder = ProgramLanguageFolder());

  const std::string& folder() const { return folder_; }
  std::filesystem::path path() const;

  std::wstring Read(std::wstring_view section, std::wstring_view key, std::wstring_view fallback = {}) const;
  // Writes through to the file, which is then read again.
  bool Write(std::wstring_view section, std::wstring_view key, std::wstring_view value) const;
  // Key names of a section in file order; empty when the file or section is missing.
  std::vector<std::wstring> Keys(std::wstring_view section) const;

  // The text file of a language: its "INIFILE" value without a leading ".\",
  // in the program's folder. An empty value, or one that leads out of the
  // folder, names the folder itself.
  std::filesystem::path TextFileOf(std::wstring_view language_key) const;
  // A point font of the language's "FONT SIZE" with the face "DEFAULT".
  ui::Font FontOf(std::wstring_view language_key) const;

 private:
  std::string folder_;
  mutable platform::profile::Contents contents_;
};

// Decimal text-to-integer conversion: optional blanks and sign, then digits;
// no digits give 0, values beyond the int range are clamped.
int DecimalValue(std::wstring_view text);

// The language the system language stands for: the representative of the
// last group whose list holds the id's hex text, or the id itself.
std::uint16_t LanguageOfSystem(std::uint16_t system_language);

// Chooses the language at start-up (the remembered index, else the system
// language's, else English), sets LanguageID, LanguageFile and AppFont, and
// returns the index to select in the selector.
int SetUpLanguage(const LanguageCatalog& catalog = LanguageCatalog());

// The selector's entries: the names of "LANGUAGES" in file order.
std::vector<std::wstring> LanguageSelectorEntries(const LanguageCatalog& catalog = LanguageCatalog());

// The user picked selector entry index: switches LanguageID, LanguageFile and
// AppFont and remembers the choice. False, with nothing changed, when index
// names no language (for example CB_ERR from an empty selector).
bool ChangeLanguage(int index, const LanguageCatalog& catalog = LanguageCatalog());
