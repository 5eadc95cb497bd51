// The machine's event log keeps its newest events within the machine's limit.
#include <gtest/gtest.h>

#include <fstream>

#include "sim/events.h"
#include "velmora_test/machine_test.h"

namespace {

using velmora_test::run_program;

// A limit of 5, so that twelve appends overflow it.
class EventLogTest : public velmora_test::MachineTest {
 protected:
  nlohmann::json profile() const override {
    auto profile = velmora_test::builtin_profile("empty");
    profile["event_limit"] = 5;
    return profile;
  }
  void append(int count) {
    // Each payload is the loop index as text, so the newest of twelve is "11".
    for (int i = 0; i < count; ++i) sim::append_event("message", "window", std::to_string(i));
  }
};

TEST_F(EventLogTest, OldestEventsAreDroppedAndSequenceNumbersGoOn) {
  append(12);
  // After 12 appends, 5 remain, numbered last-4 to last. Each append still raises the sequence
  // number by one.
  const auto kept = sim::events_since(0);
  ASSERT_EQ(kept.size(), 5u);
  EXPECT_EQ(kept.front().seq, sim::last_event_seq() - 4);
  EXPECT_EQ(sim::first_event_seq(), kept.front().seq);
  EXPECT_EQ(kept.back().payload, "11");

  const auto last = sim::last_event_seq();
  append(1);
  EXPECT_EQ(sim::last_event_seq(), last + 1);
  EXPECT_EQ(sim::events_since(0).size(), 5u);
}

TEST_F(EventLogTest, LogSaysWhichEventsWereDroppedAndPrintsTheRest) {
  append(12);
  const auto first = sim::first_event_seq();
  // Events after 2 are asked for. Events 3 to first-1 are gone, so a note goes to stderr and the 5
  // kept events go to stdout, one line each, each starting with its sequence number.
  auto r = run_program("velmora-sim", {"log", "--since", "2"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 5) << r.out;
  EXPECT_EQ(r.out.substr(0, r.out.find(' ')), std::to_string(first));
  EXPECT_EQ(r.err, "velmora-sim: events 3 to " + std::to_string(first - 1) +
                       " were dropped; the machine keeps the newest 5\n");

  // Only events after first are printed: the 4 newer ones.
  r = run_program("velmora-sim", {"log", "--since", std::to_string(first)});
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 4) << r.out;
  EXPECT_EQ(r.err, "") << "nothing after the given event was dropped";
}

TEST_F(EventLogTest, ALimitBelowOneIsRefused) {
  const auto file = machine_dir() / "no-log.json";
  auto profile = velmora_test::builtin_profile("empty");
  // A limit of 0 makes init fail with exit code 1, naming the field; the running machine keeps its
  // limit of 5.
  profile["event_limit"] = 0;
  std::ofstream(file) << profile.dump();
  const auto r = run_program("velmora-sim", {"init", "--force", "--profile", file.string()});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("event_limit"), std::string::npos) << r.err;
  EXPECT_EQ(sim::event_limit(), 5) << "the machine stays as it was";
}

}  // namespace
