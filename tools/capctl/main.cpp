// capctl: the command-line front end to caplib for scripts and support.
#include <CLI/CLI.hpp>

#include <iostream>
#include <string>
#include <vector>

#include "command_words.h"
#include "controllers.h"
#include "error.h"
#include "exports.h"
#include "list.h"
#include "platform/startup.h"
#include "settings.h"

namespace {

using namespace capctl;

// Shown in the footer of the top-level help.
const std::string kMachineText =
    "The machine is the one in the folder VELMORA_MACHINE names (made by `velmora-sim init`), else the per-user "
    "default machine.";

// The 1 and 2 written here are the values of kFailed and kBadInvocation; the third is read from
// platform::kMachineUnusable.
std::string exit_text() {
  return "Exit status: 0 done; 1 the operation failed; 2 bad command line (unknown word, bad number, index or value "
         "out of range), nothing touched; " +
         std::to_string(platform::kMachineUnusable) + " the machine is missing or cannot be written.";
}

// The empty message makes main's handler return the code without printing a second line.
void require_machine() {
  // require_machine has said why on stderr.
  if (const int code = platform::require_machine("capctl")) throw Error(code, "");
}

const Export& find_export(const std::string& name) {
  // An empty name means `call` was given neither --list nor an export.
  if (name.empty()) throw bad_invocation("call needs an export (capctl call --list shows them)");
  const auto it = exports().find(name);
  if (it == exports().end()) throw bad_invocation("unknown export \"" + name + "\" (capctl call --list shows them)");
  return it->second;
}

// Every word is checked against the export's parameters before the machine is
// touched; controller indices then against the attached controllers.
void call(const std::string& name, const std::vector<std::string>& words, std::ostream& out) {
  const Export& e = find_export(name);
  // The count is checked first, so `call SendFlip 0` fails with usage "SendFlip index value" and
  // "takes 2 argument(s), got 1".
  if (words.size() != e.params.size())
    throw bad_invocation(usage(name, e) + ": takes " + std::to_string(e.params.size()) + " argument(s), got " +
                         std::to_string(words.size()));
  for (std::size_t i = 0; i < words.size(); ++i)
    if (!e.params[i].text) parse_number(words[i], e.params[i].name, e.params[i].range);
  require_machine();
  initialise();
  for (std::size_t i = 0; i < words.size(); ++i)
    if (e.params[i].controller) require_controller(parse_index(words[i]));
  const Outcome outcome = e.call(words);
  // The result is printed before the failure checks, so a failing call still shows its result or
  // "0" before the error line.
  if (!outcome.text.empty()) out << outcome.text << '\n';
  // A missing platform service outranks the result: the export has run, but the exit status is 1
  // even if its result looked like success.
  if (const std::string why = unavailable(e); !why.empty()) throw Error(kFailed, name + ": " + why);
  if (failed(e.failure, outcome.result))
    throw Error(kFailed, name + " failed (result " + std::to_string(outcome.result) + ")" + turn_refusal_text());
}

void list_exports(std::ostream& out) {
  for (const auto& [name, e] : exports()) out << usage(name, e) << ": " << e.result << '\n';
}

void get_or_set(bool get, const std::string& name, const std::string& index_word, const std::string& value_word,
                bool json, std::ostream& out) {
  // get accepts a list from choose_settings (several for all); set always works on exactly one
  // setting found by name.
  const auto chosen = get ? choose_settings(name) : std::vector<const Setting*>{&find_setting(name)};
  const int index = parse_index(index_word);
  // The value is parsed against the setting's own range before the machine is touched; get never
  // reads value_word.
  const long long value =
      get ? 0 : parse_number(value_word, std::string(chosen[0]->name) + " value", chosen[0]->range);
  require_machine();
  require_controller(index);
  if (get)
    get_settings(chosen, index, json, out);
  else
    set_setting(*chosen[0], index, value, out);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Command-line front end to the PCT controller library.", "capctl"};
  app.footer(kMachineText + "\n" + exit_text());
  // Exactly one subcommand, so when neither call nor list ran, the final else in the try can only
  // be get or set.
  app.require_subcommand(1);

  // Shared by list --json and get --json.
  bool json = false;
  auto* list = app.add_subcommand("list", "every controller with its identity");
  list->add_flag("--json", json, "print a JSON array");

  auto* call_cmd = app.add_subcommand("call", "call an export with integer arguments and print its result");
  std::string export_name;
  std::vector<std::string> words;
  bool list_all = false;
  call_cmd->add_flag("--list", list_all, "list the exports with their arguments and results");
  call_cmd->add_option("export", export_name, "export name");
  call_cmd->add_option("args", words, "its arguments: integers (decimal or 0x hexadecimal)");
  call_cmd->footer("Prints the export's result (the text, for exports that fill a buffer). Exit status 1 when the "
                   "result means failure, as `capctl call --list` says for each export.");

  std::string setting, index_word, value_word;
  auto* get = app.add_subcommand("get", "print a setting of a controller, or all of them in one load");
  get->add_option("setting", setting, "setting name, or all")->required();
  get->add_option("index", index_word, "controller index (capctl list)")->required();
  get->add_flag("--json", json, "print a JSON object");
  get->footer("Settings and their values:\n" + settings_help());
  auto* set = app.add_subcommand("set", "change a setting of a controller; prints 1 changed, 0 already so");
  set->add_option("setting", setting, "setting name")->required();
  set->add_option("index", index_word, "controller index (capctl list)")->required();
  set->add_option("value", value_word, "new value, within the setting's range")->required();
  set->footer("Settings and their values:\n" + settings_help());

  try {
    // Checked before CLI11 parses, so an unknown command word gets exit status 2 through
    // bad_invocation.
    if (const auto unknown = tools::unknown_command(app, argc, argv)) throw bad_invocation(*unknown);
    app.parse(argc, argv);
    // --list wins: any export name or arguments given with it are ignored.
    if (*call_cmd && list_all) {
      list_exports(std::cout);
    } else if (*call_cmd) {
      call(export_name, words, std::cout);
    } else if (*list) {
      require_machine();
      list_controllers(json, std::cout);
    } else {
      // parsed() being false here means set ran, since exactly one subcommand is required.
      get_or_set(get->parsed(), setting, index_word, value_word, json, std::cout);
    }
  } catch (const CLI::CallForHelp& e) {
    // Help requests go through CLI11's own exit handling rather than the error path.
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "capctl: " << e.what() << '\n';
    // CLI11 parse errors count as a bad command line, status 2.
    return kBadInvocation;
  } catch (const Error& e) {
    if (*e.what()) std::cerr << "capctl: " << e.what() << '\n';
    return e.status;
  }
  return 0;
}
