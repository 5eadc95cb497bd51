// The controllers capctl works on.
#pragma once
#include <string>

namespace capctl {

// Initialises the library as the other console programs do (once per run) and
// returns the controller count.
int initialise();

// A controller index from the command line: a slot of the library's table.
// Throws a bad-invocation Error otherwise.
int parse_index(const std::string& word);
// Throws a bad-invocation Error unless a controller has this index;
// initialises the library.
void require_controller(int index);

// Loads the controller's set as the settings program does: registry first,
// then flash. Throws a failure Error when neither gives one.
void load_settings(int index);

// Why the library's last turn was refused, to follow a failure message (": another
// program has kept the settings turn of every controller for 5 s"); empty when
// it was not.
std::string turn_refusal_text();

}  // namespace capctl
