/*
 * Tests reading and writing INI-style profile files. Reads cover case-blind section and key
 * lookup, trimming, removal of one pair of quotes, CR, LF or CRLF line ends, and text as UTF-16LE
 * or UTF-8 with a byte-order mark or in the ANSI code page without one. Other tests cover
 * integers, key listings, and writes that change only the line they must. Each case writes its
 * bytes to test.ini in a per-test folder with file(), calls the profile function, then checks the
 * result or the file's bytes with contents(). PrintTo and the name generator name each
 * parameterized case by its name field.
 */
#include "platform/profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "velmora_test/machine_test.h"

namespace fs = std::filesystem;
namespace profile = platform::profile;

namespace {

class ProfileTest : public velmora_test::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    dir_ = machine_dir() / "files";
    fs::create_directories(dir_);
  }

  fs::path file(const std::string& bytes) const {
    // Always the same name, so each call overwrites the file and a case sees only its own bytes.
    const fs::path path = dir_ / "test.ini";
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  static std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path dir_;
};

// UTF-16LE bytes of BMP text, as a test's fixture file holds them.
std::string utf16le(std::u16string_view text) {
  // Each unit goes low byte first. Surrogate units pass through as given, so a pair written as two
  // units becomes four bytes.
  std::string bytes;
  for (char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

const std::string kUtf16Bom = "\xFF\xFE";
const std::string kUtf8Bom = "\xEF\xBB\xBF";

struct ReadCase {
  const char* name;
  std::string file;
  const wchar_t* section;
  const wchar_t* key;
  const wchar_t* expected;  // read with fallback L"fallback"
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class ProfileRead : public ProfileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ProfileRead, ReadsValue) {
  const ReadCase& c = GetParam();
  EXPECT_EQ(profile::read_string(file(c.file), c.section, c.key, L"fallback"), c.expected);
}

// Only the first '=' splits. Quotes are removed only when the outer two match, so inner quotes
// remain. A line without '=' is no key for reads. Keys before the first section or in the next one
// are not found.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileRead,
    ::testing::Values(
        ReadCase{"Plain", "[Sec]\r\nKey=Value\r\n", L"Sec", L"Key", L"Value"},
        ReadCase{"NamesIgnoreCase", "[SeCtIoN]\nkEy=v\n", L"SECTION", L"KEY", L"v"},
        ReadCase{"Trimmed", "  [ Sec ]  \n  Key  =   some value \t \n", L"Sec", L"Key", L"some value"},
        ReadCase{"DoubleQuotesRemoved", "[S]\nK=\" padded \"\n", L"S", L"K", L" padded "},
        ReadCase{"SingleQuotesRemoved", "[S]\nK='x'\n", L"S", L"K", L"x"},
        ReadCase{"OnlyOnePairRemoved", "[S]\nK=\"\"x\"\"\n", L"S", L"K", L"\"x\""},
        ReadCase{"MismatchedQuotesKept", "[S]\nK=\"abc'\n", L"S", L"K", L"\"abc'"},
        ReadCase{"LoneQuoteKept", "[S]\nK=\"\n", L"S", L"K", L"\""},
        ReadCase{"FirstEqualsSplits", "[S]\nK=a=b\n", L"S", L"K", L"a=b"},
        ReadCase{"EmptyValue", "[S]\nK=\n", L"S", L"K", L""},
        ReadCase{"CommentSkipped", "[S]\n;K=commented\nK=real\n", L"S", L"K", L"real"},
        ReadCase{"OnlyComment", "[S]\n  ;K=commented\n", L"S", L"K", L"fallback"},
        ReadCase{"LineWithoutEquals", "[S]\nK\n", L"S", L"K", L"fallback"},
        ReadCase{"MissingSection", "[S]\nK=v\n", L"Other", L"K", L"fallback"},
        ReadCase{"MissingKey", "[S]\nK=v\n", L"S", L"Other", L"fallback"},
        ReadCase{"KeyOfNextSection", "[S]\nA=1\n[T]\nK=v\n", L"S", L"K", L"fallback"},
        ReadCase{"KeyBeforeAnySection", "K=v\n[S]\nA=1\n", L"S", L"K", L"fallback"},
        ReadCase{"NoFinalNewline", "[S]\nK=last", L"S", L"K", L"last"},
        // Windows ends a line at a lone CR too.
        ReadCase{"CrOnlyLineEnds", "[S]\rA=1\rK=v\r[T]\rK=w\r", L"S", L"K", L"v"},
        ReadCase{"MixedLineEnds", "[S]\r\nA=1\rK=v\n", L"S", L"K", L"v"},
        ReadCase{"Utf16CrOnly", kUtf16Bom + utf16le(u"[S]\rK=\u4e2d\r"), L"S", L"K", L"\u4e2d"},
        ReadCase{"Utf16LittleEndian", kUtf16Bom + utf16le(u"[S]\r\nK=Fran\u00e7ais \u4e2d\u6587\r\n"), L"S", L"K",
                 L"Fran\u00e7ais \u4e2d\u6587"},
        ReadCase{"Utf16SurrogatePair", kUtf16Bom + utf16le(u"[S]\r\nK=\xD83D\xDE00\r\n"), L"S", L"K", L"\U0001F600"},
        ReadCase{"Utf8WithBom", kUtf8Bom + "[S]\nK=Fran\xC3\xA7" "ais\n", L"S", L"K", L"Fran\u00e7ais"},
        // Without a byte-order mark the bytes are the ANSI code page's (1252 on the demo machine).
        ReadCase{"AnsiWithoutBom", "[S]\nK=Fran\xE7" "ais\n", L"S", L"K", L"Fran\u00e7ais"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfileTest, MissingFileGivesFallbackWithoutTrailingBlanks) {
  const fs::path missing = dir_ / "missing.ini";
  // Trailing blanks of the fallback are cut. read_int gives its default and section_keys no value,
  // and reading does not create the file.
  EXPECT_EQ(profile::read_string(missing, L"S", L"K", L"default  "), L"default");
  EXPECT_EQ(profile::read_int(missing, L"S", L"K", 17), 17);
  EXPECT_FALSE(profile::section_keys(missing, L"S"));
  EXPECT_FALSE(fs::exists(missing));
}

TEST_F(ProfileTest, ReadsIntegers) {
  const fs::path path = file(
      "[N]\nplain=12\njunk=12abc\nword=abc\nnegative=-5\nempty=\nquoted=\"42\"\nspaced=  7  \nhuge=4294967297\n");
  const struct {
    const wchar_t* key;
    int expected;
  } cases[] = {{L"plain", 12}, {L"junk", 12},  {L"word", 0},   {L"negative", -5}, {L"empty", 99},
               {L"quoted", 42}, {L"spaced", 7}, {L"missing", 99}, {L"huge", 1}};
  // Section "n" finds [N]: section names ignore case here too.
  for (const auto& c : cases) EXPECT_EQ(profile::read_int(path, L"n", c.key, 99), c.expected) << c.key;
}

TEST_F(ProfileTest, ListsKeysInFileOrder) {
  const fs::path path = file(
      "[LANGUAGES]\r\n0409=English\r\n;0407=commented\r\nno equals here\r\n\r\n040C = French\r\n0404=\r\n[Other]\r\nX=1\r\n"
      "[Empty]\r\n");
  // Keys come in file order. The comment line, the line without '=' and the blank line are
  // skipped, blanks around a key are trimmed, and an empty value still lists its key. An empty
  // section gives an empty list; a missing one gives no value.
  EXPECT_EQ(profile::section_keys(path, L"languages"), (std::vector<std::wstring>{L"0409", L"040C", L"0404"}));
  EXPECT_EQ(profile::section_keys(path, L"Empty"), std::vector<std::wstring>{});
  EXPECT_FALSE(profile::section_keys(path, L"Missing"));
}

struct WriteCase {
  const char* name;
  std::string before;  // empty: no file
  const wchar_t* section;
  const wchar_t* key;
  const wchar_t* value;
  std::string after;
};

void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.name; }

class ProfileWrite : public ProfileTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(ProfileWrite, EditsOnlyWhatItMust) {
  const WriteCase& c = GetParam();
  // An empty before means no file exists, so the write has to create it.
  const fs::path path = c.before.empty() ? dir_ / "test.ini" : file(c.before);
  ASSERT_TRUE(profile::write_string(path, c.section, c.key, c.value));
  EXPECT_EQ(contents(path), c.after);
  // Whatever was written must read back as the same value.
  EXPECT_EQ(profile::read_string(path, c.section, c.key, L"fallback"), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileWrite,
    ::testing::Values(
        WriteCase{"CreatesFile", "", L"CURRENT LANGUAGE", L"SELECTED LANGUAGE", L"2",
                  "[CURRENT LANGUAGE]\r\nSELECTED LANGUAGE=2\r\n"},
        // Untouched lines keep their bytes, including ones the code page cannot map.
        WriteCase{"ReplacesKeepingOtherLines", "; note \x81\r\n[S]\r\n  Key = old \r\nOther=\xE7\r\n", L"s", L"KEY",
                  L"new", "; note \x81\r\n[S]\r\nKey=new\r\nOther=\xE7\r\n"},
        WriteCase{"AddsKeyAtEndOfSection", "[S]\r\nA=1\r\n\r\n[T]\r\nB=2\r\n", L"S", L"C", L"3",
                  "[S]\r\nA=1\r\nC=3\r\n\r\n[T]\r\nB=2\r\n"},
        WriteCase{"AddsSectionAfterUnterminatedLine", "[S]\nA=1", L"T", L"B", L"2", "[S]\nA=1\n[T]\nB=2\n"},
        WriteCase{"KeepsCrOnlyLineEnds", "[S]\rA=1\r[T]\rB=2", L"S", L"C", L"3", "[S]\rA=1\rC=3\r[T]\rB=2"},
        WriteCase{"SetsValueOfLineWithoutEquals", "[S]\nFlag\n", L"S", L"flag", L"on", "[S]\nFlag=on\n"},
        WriteCase{"KeepsUtf16", kUtf16Bom + utf16le(u"[S]\r\nA=\u4e2d\r\n"), L"S", L"B", L"\u00e7",
                  kUtf16Bom + utf16le(u"[S]\r\nA=\u4e2d\r\nB=\u00e7\r\n")},
        WriteCase{"KeepsUtf8", kUtf8Bom + "[S]\nA=1\n", L"S", L"A", L"\u00e7", kUtf8Bom + "[S]\nA=\xC3\xA7\n"},
        WriteCase{"WritesAnsiInCodePage", "[S]\r\n", L"S", L"A", L"\u00e7", "[S]\r\nA=\xE7\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A UTF-16 file of an odd number of bytes: a write would shift every later
// line by one byte, so it is refused and the file keeps its bytes.
TEST_F(ProfileTest, TornUtf16FileIsNotWritten) {
  // The first file is the byte-order mark and one byte; the second is a whole UTF-16 file plus one
  // stray byte.
  for (const std::string& bytes : {kUtf16Bom + "\x3B", kUtf16Bom + utf16le(u"[S]\r\nA=1\r\n") + "\x42"}) {
    const fs::path path = file(bytes);
    EXPECT_FALSE(profile::write_string(path, L"S", L"B", L"2"));
    EXPECT_EQ(contents(path), bytes);
  }
  // This reads the second file, which is still readable despite its stray byte.
  EXPECT_EQ(profile::read_string(dir_ / "test.ini", L"S", L"A", L"fallback"), L"1");
}

TEST_F(ProfileTest, FailedWriteLeavesNothingBehind) {
  // Neither a missing parent folder nor a path that is a folder can be written. Afterwards dir_
  // holds only folder.ini, so neither write left a file behind.
  EXPECT_FALSE(profile::write_string(dir_ / "missing" / "x.ini", L"S", L"K", L"v"));
  fs::create_directory(dir_ / "folder.ini");
  EXPECT_FALSE(profile::write_string(dir_ / "folder.ini", L"S", L"K", L"v"));
  EXPECT_TRUE(fs::is_directory(dir_ / "folder.ini"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

}  // namespace
