/*
 * Tests the registry wrappers on keys under HKEY_LOCAL_MACHINE, named by paths relative to that
 * root, with one key per test named after the test. The fixture creates each test's key with a
 * Sub\Deeper chain below it and deletes the whole key afterwards, so every test starts fresh. The
 * tests check the Status each call returns for missing keys and values, refused paths, short
 * buffers and success. They also check that types, bytes and names come back as they were stored.
 * The last test opens the same paths through the raw Win32 API, to confirm that the wrappers
 * write, read and delete in the 64-bit view.
 */
#include "platform/registry.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <span>
#include <string>

namespace {

namespace reg = platform::registry;
using reg::Status;

class Win32Registry : public ::testing::Test {
 protected:
  const std::string key = "SOFTWARE\\VelmoraTest\\" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name());
  // A single create makes every missing key along the path, the test's own key included.
  void SetUp() override { ASSERT_EQ(reg::create_key(key + "\\Sub\\Deeper"), Status::Ok); }
  // Each test removes only its own key: the tests run as parallel processes in one Wine prefix.
  void TearDown() override { reg::delete_key(key); }
};

TEST_F(Win32Registry, MissingKeysAndValuesAreTold) {
  EXPECT_EQ(reg::open_key(key + "\\Absent"), Status::KeyMissing);
  EXPECT_EQ(reg::query(key + "\\Absent", "x").status, Status::KeyMissing);
  EXPECT_EQ(reg::query(key, "absent").status, Status::ValueMissing);
  // set_dword on a missing key fails with KeyMissing instead of creating the key.
  EXPECT_EQ(reg::set_dword(key + "\\Absent", "x", 1), Status::KeyMissing) << "a set creates no key";
  EXPECT_EQ(reg::delete_value(key, "absent"), Status::ValueMissing);
  EXPECT_FALSE(reg::get_dword(key, "absent"));
  // A missing key gives no list of names at all.
  EXPECT_FALSE(reg::value_names(key + "\\Absent"));
}

TEST_F(Win32Registry, PathsFromTheRootAreRefused) {
  // A leading backslash is refused with BadPath by every call, while the same path without it
  // opens.
  EXPECT_EQ(reg::open_key("\\" + key), Status::BadPath);
  EXPECT_EQ(reg::create_key("\\SOFTWARE\\VelmoraTest\\Rooted"), Status::BadPath);
  EXPECT_EQ(reg::set_dword("\\" + key, "x", 1), Status::BadPath);
  EXPECT_EQ(reg::query("\\" + key, "x").status, Status::BadPath);
  EXPECT_EQ(reg::delete_key("\\" + key), Status::BadPath);
  EXPECT_EQ(reg::open_key(key), Status::Ok);
}

TEST_F(Win32Registry, AStringSetWithoutItsTerminatorIsStoredWithOne) {
  const std::string text = "NoZero";
  // Six bytes with no terminating zero are passed; the stored value holds seven bytes, the last
  // being zero.
  ASSERT_EQ(reg::set(key, "S", reg::Type::String, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())),
            Status::Ok);
  const auto stored = reg::query(key, "S");
  ASSERT_EQ(stored.status, Status::Ok);
  EXPECT_EQ(stored.value.data.size(), text.size() + 1);
  EXPECT_EQ(stored.value.data.back(), 0);
  EXPECT_EQ(reg::get_string(key, "S"), text);
}

TEST_F(Win32Registry, NoKeyIsCreatedFromAPathWithAnEmptyComponent) {
  // The doubled backslash makes an empty component, which is refused before anything is created.
  EXPECT_EQ(reg::create_key(key + "\\\\Empty"), Status::BadPath);
  EXPECT_EQ(reg::open_key(key + "\\Empty"), Status::KeyMissing) << "nothing was made";
  // Trailing separators are ignored.
  EXPECT_EQ(reg::create_key(key + "\\Trailing\\\\"), Status::Ok) << "trailing separators are no component";
  EXPECT_EQ(reg::open_key(key + "\\Trailing"), Status::Ok);
}

TEST_F(Win32Registry, AWriteUnderAnotherCaseKeepsTheStoredNameAndEmptyValuesExist) {
  ASSERT_EQ(reg::set_dword(key, "MixedCase", 1), Status::Ok);
  // The second write, in another case, updates the same value: the listing keeps the first
  // spelling, and the read gives 2.
  ASSERT_EQ(reg::set_dword(key, "MIXEDCASE", 2), Status::Ok);
  EXPECT_EQ(reg::value_names(key), std::vector<std::string>{"MixedCase"});
  EXPECT_EQ(reg::get_dword(key, "mixedcase"), 2u);
  // An empty binary value exists with zero bytes and gives Ok, not ValueMissing.
  ASSERT_EQ(reg::set(key, "Empty", reg::Type::Binary, {}), Status::Ok);
  const auto empty = reg::query(key, "Empty");
  EXPECT_EQ(empty.status, Status::Ok);
  EXPECT_TRUE(empty.value.data.empty());
}

TEST_F(Win32Registry, ValuesKeepTheirTypeAndBytes) {
  const std::array<std::uint8_t, 5> blob{1, 0, 255, 7, 9};
  ASSERT_EQ(reg::set(key, "Blob", reg::Type::Binary, blob), Status::Ok);
  ASSERT_EQ(reg::set_dword(key, "Word", 0x12345678), Status::Ok);
  // UTF-8 bytes for é and 中.
  ASSERT_EQ(reg::set_string(key, "Text", "caf\xC3\xA9 \xE4\xB8\xAD"), Status::Ok);

  const auto binary = reg::query(key, "BLOB");  // names are case-insensitive
  ASSERT_EQ(binary.status, Status::Ok);
  EXPECT_EQ(binary.value.type, reg::Type::Binary);
  EXPECT_EQ(binary.value.data, std::vector<std::uint8_t>(blob.begin(), blob.end()));
  EXPECT_EQ(reg::get_dword(key, "word"), 0x12345678u);
  EXPECT_EQ(reg::query(key, "Word").value.type, reg::Type::Dword);
  EXPECT_EQ(reg::get_string(key, "Text"), "caf\xC3\xA9 \xE4\xB8\xAD") << "UTF-8 survives the wide registry";
  EXPECT_FALSE(reg::get_string(key, "Word")) << "a DWORD is no string";

  const auto names = reg::value_names(key);
  ASSERT_TRUE(names);
  // Three names: Blob, Word and Text.
  EXPECT_EQ(names->size(), 3u);
  EXPECT_EQ(reg::delete_value(key, "Word"), Status::Ok);
  EXPECT_EQ(reg::query(key, "Word").status, Status::ValueMissing);
}

TEST_F(Win32Registry, QueryIntoReportsTheFullSizeOfALargerValue) {
  const std::array<std::uint8_t, 8> blob{1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_EQ(reg::set(key, "Blob", reg::Type::Binary, blob), Status::Ok);
  std::array<std::uint8_t, 4> small{};
  std::size_t size = 0;
  // A 4-byte buffer for an 8-byte value gives BufferTooSmall, with size set to the full 8.
  EXPECT_EQ(reg::query_into(key, "Blob", small, size), Status::BufferTooSmall);
  EXPECT_EQ(size, 8u);
  std::array<std::uint8_t, 16> large{};
  // type starts as String, so the check below proves that query_into wrote it.
  reg::Type type = reg::Type::String;
  EXPECT_EQ(reg::query_into(key, "Blob", large, size, &type), Status::Ok);
  EXPECT_EQ(size, 8u);
  EXPECT_EQ(type, reg::Type::Binary);
  EXPECT_EQ(large[7], 8);
}

TEST_F(Win32Registry, DeletingAKeyTakesItsSubKeys) {
  ASSERT_EQ(reg::set_dword(key + "\\Sub\\Deeper", "x", 1), Status::Ok);
  // Deleting Sub takes Deeper and its value with it; the parent stays, and a second delete finds
  // nothing.
  EXPECT_EQ(reg::delete_key(key + "\\Sub"), Status::Ok);
  EXPECT_EQ(reg::open_key(key + "\\Sub"), Status::KeyMissing);
  EXPECT_EQ(reg::open_key(key), Status::Ok);
  EXPECT_EQ(reg::delete_key(key + "\\Sub"), Status::KeyMissing);
}

// SOFTWARE has a 32-bit view of its own on 64-bit Windows, the default of an
// i386 program; the suite's keys are read by drivers and x86-64 programs in
// the 64-bit one, so every build writes, reads and deletes them there.
bool in_view(const std::string& key, REGSAM view, std::uint32_t* value = nullptr) {
  // Opens the key under HKEY_LOCAL_MACHINE in the given view. Without a value pointer, the open
  // alone decides the answer; with one, the "Seen" DWORD must be read as well, and it is stored
  // there, or 0 when it could not be read.
  HKEY opened = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_QUERY_VALUE | view, &opened) != ERROR_SUCCESS) return false;
  DWORD data = 0, size = sizeof data;
  const bool has_value =
      !value || RegQueryValueExA(opened, "Seen", nullptr, nullptr, reinterpret_cast<BYTE*>(&data), &size) == ERROR_SUCCESS;
  RegCloseKey(opened);
  if (value) *value = data;
  return has_value;
}

TEST_F(Win32Registry, KeysAreWrittenReadAndDeletedInThe64BitView) {
  ASSERT_EQ(reg::set_dword(key, "Seen", 5), Status::Ok);
  std::uint32_t seen = 0;
  // The value written through the wrapper is found in the 64-bit view.
  EXPECT_TRUE(in_view(key, KEY_WOW64_64KEY, &seen));
  EXPECT_EQ(seen, 5u);
  EXPECT_FALSE(in_view(key, KEY_WOW64_32KEY)) << "nothing goes to the 32-bit view";

  const std::string only_32 = key + "\\Only32";
  HKEY created = nullptr;
  // A key created directly in the 32-bit view, below the test's key path.
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, only_32.c_str(), 0, nullptr, 0, KEY_WRITE | KEY_WOW64_32KEY, nullptr,
                            &created, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(created);
  EXPECT_EQ(reg::open_key(only_32), Status::KeyMissing) << "a key of the 32-bit view is not the suite's";

  // Deleting the test's key removes it from the 64-bit view only.
  ASSERT_EQ(reg::delete_key(key), Status::Ok);
  EXPECT_FALSE(in_view(key, KEY_WOW64_64KEY));
  EXPECT_TRUE(in_view(only_32, KEY_WOW64_32KEY)) << "the other view is left alone";
  HKEY test_32 = nullptr;
  // Cleanup of the 32-bit copy, which TearDown cannot reach: the tree is emptied first, then the
  // key itself is deleted with the 32-bit flag.
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY, &test_32) == ERROR_SUCCESS) {
    RegDeleteTreeA(test_32, nullptr);
    RegCloseKey(test_32);
    RegDeleteKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), KEY_WOW64_32KEY, 0);
  }
}

}  // namespace
