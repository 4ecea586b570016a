#pragma once
// One command on several desks at once: each desk on a thread of its own with its own views,
// user-interface loop and operation, nothing shared between them but the stream their progress
// goes to, one line at a time. Ctrl-C cancels every desk; each ends as a cancelled transfer does.
#include "cli/jsondocuments.h"
#include "cli/session.h"

#include <functional>
#include <string>
#include <vector>

namespace olk::cli {

// Runs one desk's job on its port through the desk's own session; fills what it learns of the
// desk beyond the model, release, status and message, and returns the exit status.
using DeskJob = std::function<int(Session& desk, const std::string& port, DeskBackup& outcome)>;

// Runs the job on every port at once, the desks' progress on the messages stream (a line a desk
// redrawn in place at a terminal, lines prefixed with the port elsewhere, JSON lines with
// --progress json), and returns what each desk ended with, in the order of the ports.
std::vector<DeskBackup> RunOnEveryDesk(Session& session, const std::vector<std::string>& ports, const DeskJob& job);

// 0 when every desk was done, else kExitSomeDesksFailed.
int DesksExitStatus(const std::vector<DeskBackup>& desks);

// The closing table on standard output: port, model, release, then for a backup the file and
// its records, and the result.
void PrintDesksTable(Session& session, const std::vector<DeskBackup>& desks, bool withFiles);

} // namespace olk::cli
