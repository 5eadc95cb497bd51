// The manual right-click program (altclick): it runs while a window of class
// "altclick" exists, and Windows starts it again at every log-on while the
// Run value "ManualRight" names it.
#pragma once

namespace manual_right {

bool Running();
// Starts the program from the settings program's folder and registers it for log-on.
void Start();
// Ends the program and its log-on start; false when it was not running.
bool Stop();

}  // namespace manual_right
