/*
 * Builds the stored form of a typed description: the terminal text is converted, each LF becomes
 * CR LF, and a closing CR LF is added.
 */
#include "cli/descriptiontext.h"

#include "cli/terminaltext.h"
#include "userdata/datafile.h"

namespace olk::cli {

std::optional<std::string> EditedDescription(const std::string& typed)
{
    const std::string text = WithTerminalBreaks(FromTerminal(typed));
    // An empty description stays empty and gets no closing CR LF.
    if (text.empty())
        return std::string();
    std::string edited;
    for (const char c : text) {
        if (c == '\n')
            edited += "\r\n";
        else
            edited += c;
    }
    edited += "\r\n";
    if (!datafile::DescriptionFits(edited))
        return std::nullopt;
    return edited;
}

} // namespace olk::cli
