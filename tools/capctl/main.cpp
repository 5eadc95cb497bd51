// capctl: the command-line front end to caplib for scripts and support.
//   capctl list
//   capctl call <Export> [int args...]
//   capctl get <setting> <index>
//   capctl set <setting> <index> <value>
#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "caplib/caplib.h"
#include "exports.h"
#include "list.h"
#include "settings.h"

namespace {

// Decimal or 0x-prefixed hexadecimal, optionally negative; nullopt for anything else.
std::optional<long> parse_number(const std::string& text) {
  if (text.empty()) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 0);
  if (errno != 0 || *end != '\0') return std::nullopt;
  return value;
}

int fail(const std::string& message) {
  std::cerr << "capctl: " << message << '\n';
  return 2;
}

int run_call(const std::string& name, const std::vector<std::string>& words) {
  const auto& table = capctl::exports();
  const auto it = table.find(name);
  if (it == table.end()) return fail("unknown export \"" + name + "\"");
  if (words.size() != it->second.arity)
    return fail(name + " takes " + std::to_string(it->second.arity) + " argument(s), got " +
                std::to_string(words.size()));
  std::vector<long> args;
  for (const auto& word : words) {
    const auto value = parse_number(word);
    if (!value) return fail("\"" + word + "\" is not a number");
    args.push_back(*value);
  }
  InitialPCTReslib(0, 1);
  std::cout << it->second.call(args) << '\n';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Command-line front end to the PCT controller library"};
  app.require_subcommand(1);
  auto* list = app.add_subcommand("list", "every controller with its identity");
  auto* call = app.add_subcommand("call", "call an export with integer arguments and print its result");
  std::string export_name;
  std::vector<std::string> words;
  call->add_option("export", export_name, "export name")->required();
  call->add_option("args", words, "integer arguments");
  call->allow_extras(false);

  auto* get = app.add_subcommand("get", "print a controller setting (" + capctl::setting_names() + ")");
  auto* set = app.add_subcommand("set", "change a controller setting and print the setter's result");
  std::string setting;
  std::string index_word, value_word;
  for (auto* command : {get, set}) {
    command->add_option("setting", setting, "setting name")->required();
    command->add_option("index", index_word, "controller index")->required();
  }
  set->add_option("value", value_word, "new value")->required();

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    return fail(e.what());
  }

  if (*list) {
    InitialPCTReslib(0, 1);
    capctl::list_controllers(std::cout);
    return 0;
  }
  if (*get || *set) {
    const auto index = parse_number(index_word);
    const auto value = parse_number(*set ? value_word : "0");
    if (!index) return fail("\"" + index_word + "\" is not a number");
    if (!value) return fail("\"" + value_word + "\" is not a number");
    return *get ? capctl::get_setting(setting, static_cast<int>(*index), std::cout, std::cerr)
                : capctl::set_setting(setting, static_cast<int>(*index), *value, std::cout, std::cerr);
  }
  return run_call(export_name, words);
}
