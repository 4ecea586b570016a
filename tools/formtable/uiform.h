#pragma once
// A Qt Designer form read into the toolkit-free table both windows are built from. The table's
// texts point into the document, which the result owns.
#include "forms/formspec.h"
#include "tools/formtable/xmlreader.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace olk::formtable {

struct UiForm {
    std::unique_ptr<XmlElement> document;
    std::vector<forms::ControlSpec> controls;
    std::vector<forms::MenuEntrySpec> menu;
    forms::FormSpec form; // its spans cover controls and menu
};

// Reads the text of a .ui file; throws ReadError naming the line of what it cannot take: a
// class with no counterpart among the controls, a layout, a missing geometry, an unknown colour.
UiForm ReadForm(std::string_view document);

// Reads a .ui file; a fault reads "PATH:LINE: MESSAGE", as a compiler's does.
UiForm ReadFormFile(const std::string& path);

} // namespace olk::formtable
