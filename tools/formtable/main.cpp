// formtable HEADER SOURCE RESOURCES FORM.ui...: writes the forms' tables for the windows to be
// built from, and the resource script of their pictures for the Windows program.
// A fault in a form stops the build with its file and line, as a compiler's error does, and
// leaves no table behind.
#include "tools/formtable/tablewriter.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: formtable HEADER SOURCE RESOURCES FORM.ui...\n");
        return 2;
    }
    std::vector<olk::formtable::UiForm> forms;
    try {
        for (int i = 4; i < argc; ++i)
            forms.push_back(olk::formtable::ReadFormFile(argv[i]));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: error: %s\n", argv[0], error.what());
        return 1;
    }
    const std::filesystem::path header = argv[1];
    std::ofstream headerFile(header, std::ios::binary);
    olk::formtable::WriteHeader(forms, headerFile);
    std::ofstream sourceFile(argv[2], std::ios::binary);
    olk::formtable::WriteSource(forms, header.filename().string(), sourceFile);
    std::ofstream resourcesFile(argv[3], std::ios::binary);
    olk::formtable::WriteResources(forms, resourcesFile);
    if (!headerFile.flush() || !sourceFile.flush() || !resourcesFile.flush()) {
        std::fprintf(stderr, "%s: error: cannot write the tables\n", argv[0]);
        return 1;
    }
    return 0;
}
