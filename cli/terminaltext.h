#pragma once
// Text between the desk's 8-bit Windows-1252 and the terminal's own encoding (the locale's
// character set, UTF-8 as a rule). What the terminal cannot show is transliterated, or shown as
// '?'; what Windows-1252 cannot hold becomes '?'.
#include <string>

namespace olk::cli {

// The text in the terminal's encoding, its controls escaped (see EscapeControls).
std::string ForTerminal(const std::string& ansi);
std::string FromTerminal(const std::string& typed);

// Text from a file, a desk or a file name with every control a terminal would obey shown as
// \xNN instead: the C0 controls but tab and line feed, DEL, and the C1 controls, where the five
// bytes Windows-1252 leaves undefined land. No such text can move the cursor, recolour or retitle
// the terminal, or ring its bell. Printable characters, '€' and '…' among them, stay.
std::string EscapeControls(const std::string& utf8);
// The same for text that must stay on its line, as a name in a listing: tab and line feed too.
std::string EscapeOnOneLine(const std::string& utf8);

// Line breaks as a terminal shows them: each CR LF of a stored text becomes one LF.
std::string WithTerminalBreaks(const std::string& text);

} // namespace olk::cli
