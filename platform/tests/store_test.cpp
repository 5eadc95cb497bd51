// The store lends each statement text's prepared statement to one user at a
// time: a nested use of the same text, a statement run again, or another
// machine's store must never see a half-stepped or stale statement.
#include <gtest/gtest.h>

#include <cstdlib>

#include "sim/machine.h"
#include "sim/store.h"
#include "velmora_test/machine_test.h"

namespace {

class StoreTest : public velmora_test::MachineTest {
 protected:
  static void put(const std::string& name, int value) {
    sim::Transaction tx;
    tx.set_state(name, value);
    tx.commit();
  }
  static constexpr const char* kNames = "SELECT name FROM state WHERE name LIKE 'cache-%' ORDER BY name";
};

TEST_F(StoreTest, SameStatementNestedInsideItsOwnRowsReadsOnItsOwn) {
  put("cache-a", 1);
  put("cache-b", 2);
  sim::Transaction tx(sim::Transaction::Mode::Read);
  auto outer = tx.prepare(kNames);
  std::vector<std::string> outer_rows, inner_rows;
  while (outer.step()) {
    outer_rows.push_back(outer.column_text(0));
    auto inner = tx.prepare(kNames);
    while (inner.step()) inner_rows.push_back(inner.column_text(0));
  }
  EXPECT_EQ(outer_rows, (std::vector<std::string>{"cache-a", "cache-b"}));
  EXPECT_EQ(inner_rows, (std::vector<std::string>{"cache-a", "cache-b", "cache-a", "cache-b"}));
}

TEST_F(StoreTest, StatementRunAgainStartsFromItsFirstRowWithoutOldBinds) {
  put("cache-a", 1);
  const char* sql = "SELECT COUNT(*) FROM state WHERE name = ?";
  sim::Transaction tx(sim::Transaction::Mode::Read);
  {
    auto first = tx.prepare(sql);
    first.bind(1, "cache-a");
    ASSERT_TRUE(first.step());
    EXPECT_EQ(first.column_int(0), 1);
  }
  auto again = tx.prepare(sql);  // no bind: NULL matches no name
  ASSERT_TRUE(again.step());
  EXPECT_EQ(again.column_int(0), 0);
}

TEST_F(StoreTest, AnotherMachineIsReadThroughItsOwnStatements) {
  put("cache-here", 1);
  auto count = [] {
    sim::Transaction tx(sim::Transaction::Mode::Read);
    auto st = tx.prepare("SELECT COUNT(*) FROM state WHERE name = 'cache-here'");
    st.step();
    return st.column_int(0);
  };
  EXPECT_EQ(count(), 1);
  const std::string here = std::getenv("VELMORA_MACHINE");
  const std::string other = (machine_dir() / "other").string();
  ::setenv("VELMORA_MACHINE", other.c_str(), 1);
  sim::init_machine(velmora_test::builtin_profile("demo"), true);
  EXPECT_EQ(count(), 0);
  ::setenv("VELMORA_MACHINE", here.c_str(), 1);
  EXPECT_EQ(count(), 1);
}

}  // namespace
