// The caplib exports that `capctl call` reaches: every export of integer
// arguments (or none), with what its arguments are and what its result means.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "numbers.h"
#include "platform/services.h"

namespace capctl {

struct Param {
  const char* name;
  Range range;
  bool controller = false;  // a controller index: also below the controller count
  bool text = false;        // taken as it is
};

// Which results of an export mean that it failed.
enum class Failure { None, Zero, Negative, NoMatch };

struct Outcome {
  long long result = 0;  // the export's own result
  std::string text;      // what to print
};

struct Export {
  std::vector<Param> params;
  Failure failure = Failure::None;
  const char* result = "";  // what the result means, for `call --list`
  // Calls the export with one checked word per parameter.
  std::function<Outcome(const std::vector<std::string>&)> call;
  // A platform service it needs besides the controllers themselves.
  std::optional<platform::services::Service> needs = std::nullopt;
};

const std::map<std::string, Export>& exports();

bool failed(Failure failure, long long result);
// Why the export cannot do its work on this platform ("device setup (...) is
// not available on this platform"); empty when it can.
std::string unavailable(const Export& e);
// "SendFlip index value".
std::string usage(const std::string& name, const Export& e);

}  // namespace capctl
