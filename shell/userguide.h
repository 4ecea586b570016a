#pragma once
// Where the user guide is: beside the installed program, in the directory the package puts its
// documentation in (prefix/share/doc/olkmixer for prefix/bin/olkmixer). A program run from the
// build tree finds the guide of the source tree there too, through a link the build makes.
#include <optional>
#include <string>

namespace olk {

// Where the guide belongs for the program in programDirectory.
std::string UserGuideFile(const std::string& programDirectory);

// That file when it is a readable regular file; nullopt otherwise.
std::optional<std::string> FindUserGuide(const std::string& programDirectory);

// The message shown when the guide is missing.
std::string UserGuideMissingText(const std::string& programDirectory);

} // namespace olk
