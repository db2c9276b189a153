// Which outside addresses the game may open: web pages and store pages
// only, nothing that reads as a file, a script or a shell command.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// Empty when the address may be opened, else why not.
std::string whyRefused(std::string_view address);

}  // namespace engine
