/*
 * Decides whether a driver script can be read, looking at what kind of file the path names before
 * opening it.
 */
#include "platform/driver/script_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace engine {

std::string checkScriptFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return "cannot read script " + path + " (" + std::strerror(errno) + ")";
  if (S_ISDIR(st.st_mode)) return "script " + path + " is a folder, not a file";
  if (!S_ISREG(st.st_mode))
    return "script " + path + " is not a regular file (a device, a FIFO or a socket is not read)";
  // Opening tests the permissions, which stat does not, and comes last because opening a FIFO
  // could block.
  if (!std::ifstream(path)) return "cannot read script " + path + " (" + std::strerror(errno) + ")";
  return {};
}

}  // namespace engine
