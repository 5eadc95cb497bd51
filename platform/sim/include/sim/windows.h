// Top-level windows of programs outside the suite (the resident service,
// simulated programs). Every message a window receives is logged (kind
// "message"); WM_CLOSE and WM_DESTROY end the window.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace sim::windows {

// Returns the new window's id.
std::uint64_t create(std::string_view title, std::string_view class_name, std::string_view owner);
bool destroy(std::uint64_t id);
bool exists(std::uint64_t id);

}  // namespace sim::windows
