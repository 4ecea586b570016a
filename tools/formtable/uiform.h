#pragma once
// A Qt Designer form read into the toolkit-free table both windows are built from. The table's
// texts point into the document, which the result owns.
#include "forms/formspec.h"
#include "tools/formtable/xmlreader.h"

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace olk::formtable {

// A picture a form shows: a file of a Qt resource collection, which the Windows program carries
// as a resource of its own under a name made of its path (":/images/logo.png": IMAGES_LOGO_PNG).
struct FormImage {
    std::string resourceName;
    std::string path;       // in the collection
    std::string collection; // the collection's file, as the form names it: relative to the form
    std::string file;       // the picture's file; known once the form's own place is
};

struct UiForm {
    std::unique_ptr<XmlElement> document;
    std::deque<FormImage> images; // the table's image and icon names point into these
    std::vector<forms::ControlSpec> controls;
    std::vector<forms::MenuEntrySpec> menu;
    forms::FormSpec form; // its spans cover controls and menu
};

// Reads the text of a .ui file; throws ReadError naming the line of what it cannot take: a
// class with no counterpart among the controls, a layout, a missing geometry, an unknown colour.
UiForm ReadForm(std::string_view document);

// Reads a .ui file and finds its pictures' files beside it; a fault reads "PATH:LINE: MESSAGE",
// as a compiler's does.
UiForm ReadFormFile(const std::string& path);

} // namespace olk::formtable
