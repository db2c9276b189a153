// The commands every driver answers, by what they do: stepping frames,
// holding input, and reading and poking the game (docs/driver.md).
#pragma once

namespace engine {

class Driver;

// step, run, until
void addSteppingCommands(Driver& driver);
// pointer, touch, key, blur, tap, drag, click, cursor
void addInputCommands(Driver& driver);
// object, objects, call, prefs, setpref, trace
void addReadingCommands(Driver& driver);

}  // namespace engine
