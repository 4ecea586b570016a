#pragma once
// One command on several desks at once: each desk on a thread of its own with its own views,
// user-interface loop and operation, nothing shared between them but the stream their progress
// goes to, one line at a time. Ctrl-C cancels every desk; each ends as a cancelled transfer does.
// A table of the desks follows on standard output, or a JSON document with --json; the exit
// status is 0 when every desk was done, else kExitSomeDesksFailed.
#include "cli/session.h"

#include <string>

namespace olk::cli {

// info with several --port: every desk greeted.
int InfoOnEveryDesk(Session& session);

// backup --into DIR: every desk given by --port, or else the chosen port, backed up into a new
// file in the directory, named from what the desk tells (userdata/backupname.h). Nothing is
// asked: no file is replaced, and each file keeps the desk's description.
int BackupIntoDirectory(Session& session, const std::string& chosenPort, const std::string& directory);

} // namespace olk::cli
