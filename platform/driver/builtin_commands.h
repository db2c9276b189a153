// The commands every driver answers, by what they do: stepping frames,
// holding input, and reading and poking the game (docs/driver.md).
#pragma once

#include "platform/driver/driver.h"

namespace engine {

// One row of a table of commands.
struct NamedCommand {
  const char* name;
  Driver::CommandFunction run;
};

// step, run, until
void addSteppingCommands(Driver& driver);
// pointer, touch, key, blur, tap, drag, click, cursor
void addInputCommands(Driver& driver);
// object, objects, call, prefs, setpref, trace
void addReadingCommands(Driver& driver);

}  // namespace engine
