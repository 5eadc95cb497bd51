/*
 * Runs the registry API against a machine built from the "empty" profile and checks what callers
 * can rely on: case-insensitive but case-preserving names, path rules, value types and byte sizes,
 * status codes that tell missing keys, missing values and denied access apart, subtree deletion,
 * and the entries each write leaves in the "registry" event log. A table of rules is run through
 * one parameterized test, and each rule's check starts right after the key "K" has been created.
 */
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <ostream>

#include "sim/faults.h"
#include "velmora_test/machine_test.h"

namespace reg = platform::registry;
using reg::Status;

namespace {

class RegistryTest : public velmora_test::MachineTest {
 protected:
  // The keys these tests read are ones they created first.
  nlohmann::json profile() const override { return velmora_test::builtin_profile("empty"); }
};

TEST_F(RegistryTest, NamesAreCaseInsensitiveAndCasePreserving) {
  // Sub is created here so that the open_key at the end can reach it through a path with a doubled
  // separator.
  ASSERT_EQ(reg::create_key("SOFTWARE\\Velmora\\Sub"), Status::Ok);
  ASSERT_EQ(reg::set_dword("software\\VELMORA", "Edge", 7), Status::Ok);
  ASSERT_EQ(reg::set_dword("SOFTWARE\\Velmora", "EDGE", 9), Status::Ok);  // same value, new spelling

  // Both a trailing backslash and a different case are accepted, and the read returns 9 from the
  // later write.
  EXPECT_EQ(reg::get_dword("Software\\velmora\\", "edge"), 9u);
  // Only one value exists, and it keeps the spelling of its first write.
  EXPECT_EQ(reg::value_names("SOFTWARE\\Velmora"), std::vector<std::string>{"Edge"});
  // open_key accepts the doubled backslash here, but create_key rejects the same empty component
  // (see the NoKeyIsCreatedFromAPathWithAnEmptyComponent rule).
  EXPECT_EQ(reg::open_key("software\\\\velmora\\sub"), Status::Ok);
}

// What Windows does where a lenient stand-in would hide a fault: one case each.
struct WindowsRule {
  // Becomes the test-name suffix and the printed label, so it may hold only letters, digits and
  // underscores.
  const char* name;
  // A failing ASSERT inside check returns from check only; the rest of Holds still runs.
  void (*check)();  // runs with an empty key "K"
};

// gtest finds this through argument-dependent lookup and prints the rule name in failure messages
// instead of raw bytes.
void PrintTo(const WindowsRule& rule, std::ostream* out) { *out << rule.name; }

class RegistryWindowsRule : public RegistryTest, public ::testing::WithParamInterface<WindowsRule> {};

TEST_P(RegistryWindowsRule, Holds) {
  ASSERT_EQ(reg::create_key("K"), Status::Ok);
  GetParam().check();
}

// The last argument names each instance after its rule, for example
// Windows/RegistryWindowsRule.Holds/ZeroLengthBinaryIsStored.
INSTANTIATE_TEST_SUITE_P(
    Windows, RegistryWindowsRule,
    ::testing::Values(
        WindowsRule{"ZeroLengthStringIsStoredAndReadsBackEmpty",
                    [] {
                      ASSERT_EQ(reg::set("K", "S", reg::Type::String, {}), Status::Ok);
                      const reg::QueryResult r = reg::query("K", "S");
                      ASSERT_EQ(r.status, Status::Ok);
                      EXPECT_EQ(r.value.type, reg::Type::String);
                      // A zero-length string gets no terminator added, unlike the three-byte
                      // string below.
                      EXPECT_TRUE(r.value.data.empty());
                      EXPECT_EQ(reg::get_string("K", "S"), "");
                    }},
        WindowsRule{"ZeroLengthBinaryIsStored",
                    [] {
                      ASSERT_EQ(reg::set("K", "B", reg::Type::Binary, {}), Status::Ok);
                      std::uint8_t buffer[4];
                      // The values 99 and Dword are sentinels, so the checks show that query_into
                      // overwrote both.
                      std::size_t size = 99;
                      reg::Type type = reg::Type::Dword;
                      EXPECT_EQ(reg::query_into("K", "B", buffer, size, &type), Status::Ok);
                      EXPECT_EQ(size, 0u);
                      EXPECT_EQ(type, reg::Type::Binary);
                    }},
        WindowsRule{"KeyPathWithLeadingBackslashIsRefused",
                    [] {
                      // V is set to 1 before the refused calls, so the last check can show that
                      // none of them changed it.
                      ASSERT_EQ(reg::set_dword("K", "V", 1), Status::Ok);
                      EXPECT_EQ(reg::open_key("\\K"), Status::BadPath);
                      EXPECT_EQ(reg::create_key("\\New"), Status::BadPath);
                      // KeyMissing shows that the refused create_key left nothing behind at "New".
                      EXPECT_EQ(reg::open_key("New"), Status::KeyMissing);
                      EXPECT_EQ(reg::query("\\K", "V").status, Status::BadPath);
                      EXPECT_EQ(reg::set_dword("\\K", "V", 2), Status::BadPath);
                      EXPECT_EQ(reg::delete_value("\\K", "V"), Status::BadPath);
                      EXPECT_EQ(reg::delete_key("\\K"), Status::BadPath);
                      // For a refused path, value_names gives an empty result rather than a list.
                      EXPECT_FALSE(reg::value_names("\\K"));
                      EXPECT_EQ(reg::get_dword("K", "V"), 1u);
                    }},
        WindowsRule{"StringSetWithoutItsTerminatorIsStoredWithOne",
                    [] {
                      // Three bytes with no trailing zero.
                      const std::uint8_t text[] = {'a', 'b', 'c'};
                      ASSERT_EQ(reg::set("K", "S", reg::Type::String, text), Status::Ok);
                      std::uint8_t buffer[8];
                      std::size_t size = 0;
                      EXPECT_EQ(reg::query_into("K", "S", buffer, size), Status::Ok);
                      // The stored size is 3 characters plus the added terminator, so 4.
                      EXPECT_EQ(size, 4u);
                      EXPECT_EQ(buffer[3], 0);
                      // get_string leaves the terminator out.
                      EXPECT_EQ(reg::get_string("K", "S"), "abc");
                    }},
        WindowsRule{"NoKeyIsCreatedFromAPathWithAnEmptyComponent",
                    [] {
                      EXPECT_EQ(reg::create_key("K\\\\Sub"), Status::BadPath);
                      // The refused path leaves no partial key behind.
                      EXPECT_EQ(reg::open_key("K\\Sub"), Status::KeyMissing);
                      // Empty components at the end are accepted and ignored, unlike one in the
                      // middle.
                      EXPECT_EQ(reg::create_key("K\\Trailing\\\\"), Status::Ok);
                      EXPECT_EQ(reg::open_key("K\\Trailing"), Status::Ok);
                    }},
        WindowsRule{"WriteUnderAnotherCaseKeepsTheStoredName",
                    [] {
                      ASSERT_EQ(reg::set_dword("K", "ProgramPath", 1), Status::Ok);
                      // The dword is replaced by a string, and the name keeps its first spelling.
                      ASSERT_EQ(reg::set_string("K", "PROGRAMPATH", "x"), Status::Ok);
                      EXPECT_EQ(reg::value_names("K"), std::vector<std::string>{"ProgramPath"});
                      EXPECT_EQ(reg::get_string("k", "programpath"), "x");
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RegistryTest, TypesAndSizesRoundTrip) {
  ASSERT_EQ(reg::create_key("K"), Status::Ok);
  const std::vector<std::uint8_t> block(32, 0xA5);
  ASSERT_EQ(reg::set("K", "Block", reg::Type::Binary, block), Status::Ok);
  // This is 11 characters (C, colon, backslash, seven letters, backslash) plus a terminator, which
  // gives the 12 expected below.
  ASSERT_EQ(reg::set_string("K", "Path", "C:\\Velmora\\"), Status::Ok);
  // It is stored little-endian, so the bytes read back as 04 03 02 01.
  ASSERT_EQ(reg::set_dword("K", "Num", 0x01020304), Status::Ok);

  struct Case {
    const char* name;
    reg::Type type;
    std::size_t size;
  } cases[] = {{"Block", reg::Type::Binary, 32}, {"Path", reg::Type::String, 12}, {"Num", reg::Type::Dword, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = reg::query("K", c.name);
    ASSERT_EQ(r.status, Status::Ok);
    EXPECT_EQ(r.value.type, c.type);
    EXPECT_EQ(r.value.data.size(), c.size);
  }
  EXPECT_EQ(reg::query("K", "Block").value.data, block);
  EXPECT_EQ(reg::get_string("K", "Path"), "C:\\Velmora\\");
  EXPECT_EQ(reg::query("K", "Num").value.data, (std::vector<std::uint8_t>{4, 3, 2, 1}));
  // A read of the wrong type gives nullopt; the value is not converted.
  EXPECT_EQ(reg::get_dword("K", "Path"), std::nullopt);  // wrong type

  std::uint8_t small[16];
  std::size_t size = 0;
  reg::Type type{};
  // The buffer holds 16 bytes and the value is 32, so the call fails but still reports the needed
  // size and the type.
  EXPECT_EQ(reg::query_into("K", "Block", small, size, &type), Status::BufferTooSmall);
  EXPECT_EQ(size, 32u);
  EXPECT_EQ(type, reg::Type::Binary);
}

TEST_F(RegistryTest, MissingKeyMissingValueAndAccessDeniedAreDistinct) {
  ASSERT_EQ(reg::create_key("SOFTWARE\\Open"), Status::Ok);
  // The denial applies to the key and to everything below it, and it is reported before any check
  // of whether the key exists.
  sim::faults::set_key_denied("SOFTWARE\\Locked", true);

  EXPECT_EQ(reg::query("SOFTWARE\\Absent", "X").status, Status::KeyMissing);
  EXPECT_EQ(reg::query("SOFTWARE\\Open", "X").status, Status::ValueMissing);
  EXPECT_EQ(reg::query("SOFTWARE\\Locked", "X").status, Status::AccessDenied);
  EXPECT_EQ(reg::open_key("SOFTWARE\\Locked\\Below"), Status::AccessDenied);
  EXPECT_EQ(reg::create_key("SOFTWARE\\Locked\\Below"), Status::AccessDenied);
  // set_dword does not create a missing key.
  EXPECT_EQ(reg::set_dword("SOFTWARE\\Absent", "X", 1), Status::KeyMissing);
  EXPECT_EQ(reg::delete_value("SOFTWARE\\Open", "X"), Status::ValueMissing);

  sim::faults::set_key_denied("SOFTWARE\\Locked", false);
  // The key opens once the flag is cleared, so the earlier AccessDenied results came from the flag
  // alone.
  EXPECT_EQ(reg::open_key("SOFTWARE\\Locked"), Status::Ok);
}

TEST_F(RegistryTest, DeleteKeyTakesItsSubtreeOnly) {
  ASSERT_EQ(reg::create_key("A\\B\\C"), Status::Ok);
  // "A\BB" starts with the text "A\B", so deleting "a\b" must match whole components, not string
  // prefixes.
  ASSERT_EQ(reg::create_key("A\\BB"), Status::Ok);
  ASSERT_EQ(reg::set_dword("A\\B\\C", "V", 1), Status::Ok);
  ASSERT_EQ(reg::set_dword("A\\BB", "V", 2), Status::Ok);

  ASSERT_EQ(reg::delete_key("a\\b"), Status::Ok);
  EXPECT_EQ(reg::open_key("A\\B\\C"), Status::KeyMissing);
  EXPECT_EQ(reg::get_dword("A\\BB", "V"), 2u);
}

TEST_F(RegistryTest, WritesAreLogged) {
  ASSERT_EQ(reg::create_key("K"), Status::Ok);
  ASSERT_EQ(reg::set_dword("K", "Num", 0x0A), Status::Ok);
  ASSERT_EQ(reg::delete_value("K", "Num"), Status::Ok);
  const auto log = events("registry");
  // create_key adds no entry; only the set and the delete are logged.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].target, "K");
  // The format is "set <name> <type> <bytes in hex>", with the dword 0x0A written little-endian as
  // 0A 00 00 00.
  EXPECT_EQ(log[0].payload, "set Num dword 0A 00 00 00");
  EXPECT_EQ(log[1].payload, "delete Num");
}

}  // namespace
