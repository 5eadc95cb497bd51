// The caplib exports that `capctl call` can reach: each takes integer
// arguments and gives an integer (printed as a number) or a text.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace capctl {

struct Export {
  std::size_t arity = 0;
  // Calls the export with exactly `arity` arguments; returns what to print.
  std::function<std::string(const std::vector<long>&)> call;
};

const std::map<std::string, Export>& exports();

}  // namespace capctl
