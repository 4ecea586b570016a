#pragma once
// A description given on the command line, made into the text the description editor stores.
#include <optional>
#include <string>

namespace olk::cli {

// The edited text for what was typed: its lines (split at LF, a CR before it dropped), each
// followed by CR LF, in Windows-1252; empty for an empty text. nullopt when the description
// field cannot hold it whole: 127 bytes as stored, a line break taking two.
std::optional<std::string> EditedDescription(const std::string& typed);

} // namespace olk::cli
