/*
 * Registers every file type in table order, then publishes them once.
 */
#include "shell/filetypes.h"

namespace olk {

void RegisterOlkFileTypes(FileAssociations& associations)
{
    for (const FileType& type : kOlkFileTypes)
        associations.RegisterFileType(type);
    associations.Publish();
}

} // namespace olk
