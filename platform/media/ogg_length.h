// The length of an Ogg Vorbis sound, from its first and last pages: the
// sample rate in the identification header and the last granule position.
// Builds that ship their sounds compressed (the web one) need it where the
// WAV header would have said.
#pragma once

#include <string>

namespace engine {

// False, with the reason in error, for a missing file or one that is not
// Ogg Vorbis.
bool readOggLength(const std::string& path, double& seconds, std::string& error);

}  // namespace engine
