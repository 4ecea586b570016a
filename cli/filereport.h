#pragma once
// The commands that look at files without a desk: show prints what each file says of itself and
// whether it is sound, diff tells how two data files differ; as lined-up text, or with --json as
// one document for other programs.
#include "cli/commandtable.h"

#include <string>

namespace olk::cli {

int RunShow(Session& session, const std::string& port);
int RunDiff(Session& session, const std::string& port);

// diff compares two files of one kind: two work files or two fixture files.
std::string CheckDiff(const Invocation& invocation);

} // namespace olk::cli
