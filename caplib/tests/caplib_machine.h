// A fresh simulated machine per test, on the virtual clock, with helpers that
// read the feature reports a controller received.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace caplib_test {

using nlohmann::json;

// A PCT controller entry of a machine profile.
json pct(std::uint32_t firmware_id, json collections = json{"vendor", "digitizer", "mouse"}, json firmware = {});

class CaplibMachine : public ::testing::Test {
 protected:
  void TearDown() override;
  // Creates the machine with these devices (and OS fields) and enumerates.
  void start(const json& devices, const json& os = json::object());
  // Makes the machine unreadable: every store access fails from now on.
  void break_store();

  // Reports sent with set_feature to a device since the mark, as hex text.
  std::vector<std::string> sent(const std::string& device) const;
  // Every event payload of a kind for a device since the mark.
  std::vector<std::string> events(const std::string& kind, const std::string& device) const;
  // Forgets what happened so far; resets the clock reading.
  void mark();
  std::uint64_t elapsed_ms() const;

  std::filesystem::path directory_;
  std::int64_t since_ = 0;
  std::uint64_t clock_mark_ = 0;
};

// The hex text of a report: the given bytes, zero-padded to length.
std::string frame(std::initializer_list<std::uint8_t> head, std::size_t length = 64);
// The class-1 mode switch to a mode that succeeds at the first attempt.
std::vector<std::string> mode_switch(std::uint8_t mode);
// Concatenation of report lists.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b);

}  // namespace caplib_test
