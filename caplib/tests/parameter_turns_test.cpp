// Programs changing settings of one controller at the same time: each change
// loads, changes and saves the whole parameter set and may send the
// controller its POS configuration, so without taking turns one program's
// save undoes the other's change, or leaves the controller with a
// configuration that the stored set does not give.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <future>

#include <platform/os.h>
#include <sim/capfilt.h>
#include <sim/events.h>
#include <sim/hardware.h>

#include "caplib/caplib.h"
#include "controller_table.h"
#include "param_registry.h"
#include "parameter_block.h"
#include "turn_holder.h"
#include "turns_machine.h"

extern char** environ;

namespace {

using velmora_test::run_program;

// A program run beside the test that takes one request a line on its standard
// input and answers each with a line. It has loaded the set once it is made:
// a program loading it after another's first change would hold a set that
// differs from the one at the start.
class Conversation {
 public:
  Conversation(const std::string& program, std::vector<std::string> words) {
    int to_child[2], from_child[2];
    if (::pipe(to_child) != 0 || ::pipe(from_child) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, to_child[0], 0);
    posix_spawn_file_actions_adddup2(&actions, from_child[1], 1);
    posix_spawn_file_actions_addclose(&actions, to_child[1]);
    posix_spawn_file_actions_addclose(&actions, from_child[0]);
    const std::string path = (velmora_test::bin_dir() / program).string();
    words.insert(words.begin(), path);
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    if (::posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(to_child[0]);
    ::close(from_child[1]);
    to_ = ::fdopen(to_child[1], "w");
    from_ = ::fdopen(from_child[0], "r");
    EXPECT_EQ(answer(), "ready") << path;
  }
  ~Conversation() {
    if (to_) std::fclose(to_);
    if (from_) std::fclose(from_);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }
  Conversation(const Conversation&) = delete;
  Conversation& operator=(const Conversation&) = delete;

  void say(const std::string& line) {
    std::fprintf(to_, "%s\n", line.c_str());
    std::fflush(to_);
  }
  std::string answer() {
    char line[64] = {};
    if (!std::fgets(line, sizeof line, from_)) return "(no answer)";
    std::string text(line);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }

 private:
  pid_t pid_ = -1;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
};

class ParameterTurns : public caplib_test::TurnsMachine {};

TEST_F(ParameterTurns, TwoProgramsChangingDifferentSettingsLoseNoChange) {
  constexpr const char* kChanges = "1000";
  auto frequency = std::async(std::launch::async, [] { return run_program("caplib_setting_turns", {"frequency", kChanges}); });
  auto duration = std::async(std::launch::async, [] { return run_program("caplib_setting_turns", {"duration", kChanges}); });
  for (auto* run : {&frequency, &duration}) {
    const auto result = run->get();
    EXPECT_EQ(result.exit_code, 0) << "changes undone: " << result.out << result.err;
  }
  // Each program's last value (the 1000th change) is the one stored.
  ASSERT_EQ(GetCurrAllParamasReg(0), 1);
  EXPECT_EQ(GetFrequency(0), 1500u);
  EXPECT_EQ(GetDuration(0), 30);
}

std::string hex(const std::vector<unsigned>& bytes) {
  std::string text;
  char pair[4];
  for (unsigned byte : bytes) {
    std::snprintf(pair, sizeof pair, "%02X", byte);
    text += (text.empty() ? "" : " ") + std::string(pair);
  }
  return text;
}

// A stored block's bytes 26-28 are the configuration's bytes without the
// persist bit; byte 25 is the screen number.
std::vector<std::uint8_t> config_of(const caplib::Block& plain) { return {plain.begin() + 26, plain.begin() + 29}; }
constexpr std::size_t kScreenByte = 25;

// The first POS configuration or display number sent that is not the one of
// the set stored when it was sent, starting from the set stored before the
// first event; empty when there is none.
std::string first_stale_send(caplib::Block stored, const std::vector<sim::Event>& events) {
  const std::string display_request = "002200F4 in ";
  for (const auto& event : events) {
    std::vector<std::uint8_t> bytes;
    if (event.kind == "registry" && event.target == caplib::kParameterKey) {
      const auto data = event.payload.find(" binary ");
      caplib::Block block{};
      if (data == std::string::npos || !sim::parse_hex(event.payload.substr(data + 8), bytes) ||
          bytes.size() != block.size())
        return "unreadable registry write " + event.payload;
      std::copy(bytes.begin(), bytes.end(), block.begin());
      stored = caplib::decipher(block);
    } else if (event.kind == "set_feature" && event.target == "pct1" && event.payload.starts_with("08 91 05 00 C0") &&
               sim::parse_hex(event.payload, bytes)) {
      const std::vector<std::uint8_t> sent{bytes[5], static_cast<std::uint8_t>(bytes[6] & 0x1F), bytes[7]};
      if (sent != config_of(stored))
        return "event " + std::to_string(event.seq) + " sends " + event.payload.substr(15, 8);
    } else if (event.kind == "control" && event.target == sim::capfilt::kControlDevice &&
               event.payload.starts_with(display_request) &&
               sim::parse_hex(event.payload.substr(display_request.size(), 14), bytes) && bytes.size() == 5) {
      if (bytes[4] != stored[kScreenByte])
        return "event " + std::to_string(event.seq) + " sends display " + std::to_string(bytes[4]);
    }
  }
  return "";
}

// How what the machine holds for controller 0 differs from what the stored
// set gives: the controller's POS configuration (without the persist bit) and
// the display number the filter driver has for its mouse; empty when both
// agree.
std::string apart_from_stored_set() {
  if (GetCurrAllParamasReg(0) != 1) return "no stored set";
  const caplib::ControllerRecord& record = *caplib::controller(0);
  const auto expected = caplib::pos_config(record.parameters, false);
  const std::string stored = hex({expected[0], expected[1], expected[2]});
  const auto config = sim::hardware::record("pct1").value()["firmware"]["pos_config"];
  const std::string held = hex({config[0], config[1].get<unsigned>() & 0x1F, config[2]});
  if (held != stored) return "controller " + held + ", stored set " + stored;
  const auto displays = sim::capfilt::held()["display_numbers"];  // of the one mouse
  const int display = displays.size() == 1 ? displays.begin().value().get<int>() : -1;
  if (display != record.parameters.screen_number)
    return "filter driver display " + std::to_string(display) + ", stored set " +
           std::to_string(record.parameters.screen_number);
  return "";
}

// A run of pairs of changes: after each pair the machine must hold what the
// stored set gives, and every value sent meanwhile must be the one of the set
// stored when it was sent.
class StoredSetWatch {
 public:
  StoredSetWatch() {
    known_ = caplib::ReadRegBinary(caplib::kParameterKey, caplib::serial_text(caplib::controller(0)->serial_number),
                                   at_start_);
  }

  void after_pair(std::size_t pair) {
    const std::string apart = apart_from_stored_set();
    if (!apart.empty() && apart_pairs_++ == 0) first_ = "pair " + std::to_string(pair) + ": " + apart;
  }

  // Events: those logged since the watch began.
  void expect_kept(const std::vector<sim::Event>& events) const {
    ASSERT_TRUE(known_) << "no set stored at the start";
    EXPECT_EQ(apart_pairs_, 0) << "first: " << first_;
    EXPECT_EQ(first_stale_send(at_start_, events), "") << "every value sent is the one of the set stored then";
  }

 private:
  caplib::Block at_start_{};
  bool known_ = false;
  int apart_pairs_ = 0;
  std::string first_;
};

// A third program beside the two changing settings, and how often it is asked.
struct ThirdProgram {
  const char* does;  // what caplib_turn_child serves
  int every;         // pairs
};

void PrintTo(const ThirdProgram& third, std::ostream* out) { *out << third.does << " every " << third.every; }

class ParameterTurnsBeside : public caplib_test::TurnsMachine, public ::testing::WithParamInterface<ThirdProgram> {};

// Two programs change different settings of the POS configuration while a
// third saves the set to flash (as the settings program does when the user
// picks another controller), loads it from flash (as a program starting on a
// controller whose set is not in the registry), sends the configuration of
// the stored set, or stores the defaults. The third leaves the setting values
// the others alternate between, so each change of theirs is one.
TEST_P(ParameterTurnsBeside, ProgramsChangingPosSettingsLeaveTheControllerWithTheStoredConfiguration) {
  StoredSetWatch watch;
  Conversation click("caplib_turn_child", {"serve", "clickmode"});
  Conversation time("caplib_turn_child", {"serve", "righttime"});
  Conversation third("caplib_turn_child", {"serve", GetParam().does});
  for (std::size_t pair = 0; pair < 400; ++pair) {
    click.say(pair % 2 ? "1" : "2");
    time.say(pair % 2 ? "5" : "9");
    const bool asking = pair % GetParam().every == 0;
    if (asking) third.say("0");
    ASSERT_EQ(click.answer(), "1") << "pair " << pair;
    ASSERT_EQ(time.answer(), "1") << "pair " << pair;
    if (asking) {
      ASSERT_EQ(third.answer(), "1") << "pair " << pair;
    }
    watch.after_pair(pair);
  }
  watch.expect_kept(events());
}

INSTANTIATE_TEST_SUITE_P(ParameterTurns, ParameterTurnsBeside,
                         ::testing::Values(ThirdProgram{"writetoflash", 4}, ThirdProgram{"loadflash", 1},
                                           ThirdProgram{"sendpos", 1}, ThirdProgram{"initdefaults", 4}),
                         [](const auto& info) { return std::string(info.param.does); });

// A program that saves the set or sends one of its values, beside a program
// changing a setting; each is given its values in turn, one a pair.
struct SavingPath {
  const char* does;  // what caplib_turn_child serves
  std::vector<std::string> values;
  const char* setter;
  std::vector<std::string> setter_values;
  std::size_t pairs;  // enough to show a send outside the turn, whose window is narrower for some paths
};

void PrintTo(const SavingPath& path, std::ostream* out) { *out << path.does << " beside " << path.setter; }

class ParameterTurnsSaving : public caplib_test::TurnsMachine, public ::testing::WithParamInterface<SavingPath> {};

// The screen number goes to the filter driver, which only another program
// sending one can leave with a stale number. The backup set (or the defaults)
// and the set a program holds are stored whole beside a program changing the
// POS configuration; the set held is the one the program started with, which
// undoes the other's changes, as storing it asks. In each case the controller
// and the filter driver are left with what the last set stored gives.
TEST_P(ParameterTurnsSaving, APathSavingTheSetBesideASetterLeavesTheMachineWithTheStoredSet) {
  const SavingPath& path = GetParam();
  ASSERT_EQ(apart_from_stored_set(), "");
  StoredSetWatch watch;
  Conversation saving("caplib_turn_child", {"serve", path.does});
  Conversation setter("caplib_turn_child", {"serve", path.setter});
  for (std::size_t pair = 0; pair < path.pairs; ++pair) {
    saving.say(path.values[pair % path.values.size()]);
    setter.say(path.setter_values[pair % path.setter_values.size()]);
    ASSERT_EQ(saving.answer(), "1") << "pair " << pair;
    ASSERT_EQ(setter.answer(), "1") << "pair " << pair;
    watch.after_pair(pair);
  }
  watch.expect_kept(events());
}

INSTANTIATE_TEST_SUITE_P(ParameterTurns, ParameterTurnsSaving,
                         ::testing::Values(SavingPath{"screen", {"1", "2"}, "screen", {"3", "4"}, 1200},
                                           SavingPath{"setdefaults", {"0"}, "righttime", {"5", "9"}, 400},
                                           SavingPath{"setcurrall", {"0"}, "clickmode", {"1", "2"}, 400}),
                         [](const auto& info) { return std::string(info.param.does); });

TEST_F(ParameterTurns, AChangeFailsWithinItsBoundWhileAnotherProgramKeepsTheSettingsTurn) {
  const int click_mode = GetClickMode(0);
  caplib_test::TurnHolder holder;
  ASSERT_TRUE(holder.held());

  const auto before = platform::os::now_ms();
  EXPECT_EQ(SetClickMode(0, click_mode == 2 ? 1 : 2), 0);
  const auto waited = platform::os::now_ms() - before;
  EXPECT_GE(waited, caplib::kTurnWaitMs);
  EXPECT_LT(waited, caplib::kTurnWaitMs + 100);
  ASSERT_TRUE(caplib::last_turn_refusal());
  EXPECT_EQ(caplib::last_turn_refusal()->kind, caplib::TurnKind::Settings);
  EXPECT_EQ(caplib::last_turn_refusal()->reason, platform::sync::WaitResult::TimedOut);
  EXPECT_TRUE(events().empty()) << "nothing saved, nothing sent";
  ASSERT_EQ(GetCurrAllParamasReg(0), 1);
  EXPECT_EQ(GetClickMode(0), click_mode);

  const auto capctl = run_program("capctl", {"set", "clickmode", "0", click_mode == 2 ? "1" : "2"});
  EXPECT_EQ(capctl.exit_code, 1);
  EXPECT_EQ(capctl.err,
            "capctl: could not set clickmode of controller 0: another program has kept the settings turn of every "
            "controller for 5 s\n");
}

}  // namespace
