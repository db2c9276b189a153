// A driver script (--script FILE) is read only when it is a regular file: a
// FIFO would block the start, a device (/dev/zero) never ends, a folder has
// no lines.
#pragma once

#include <string>

namespace engine {

// Empty when path names a regular file (after links) that can be opened;
// else why not, naming the path.
std::string checkScriptFile(const std::string& path);

}  // namespace engine
