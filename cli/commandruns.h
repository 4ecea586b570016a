/*
 * Declares what each command table row points to. A run takes the session and the port chosen for
 * the desk, which is empty for rows that need no desk, and returns the exit status. A check
 * returns an empty string when it admits the invocation, else the usage error to print.
 */
#pragma once
// What the rows of the command table run and check (see commandtable.h for the two kinds).
#include "cli/commandtable.h"

namespace olk::cli {

int RunPorts(Session& session, const std::string& port);
int RunInfo(Session& session, const std::string& port);
int RunBackupCommand(Session& session, const std::string& port);
int RunRestore(Session& session, const std::string& port);
int RunFirmware(Session& session, const std::string& port);
int RunFixturesList(Session& session, const std::string& port);
int RunFixturesGet(Session& session, const std::string& port);
int RunFixturesAdd(Session& session, const std::string& port);
int RunFixturesRemove(Session& session, const std::string& port);
int RunDescribe(Session& session, const std::string& port);

// Checks read only the parsed invocation, since Parse runs them before any port is opened.
std::string CheckDescription(const Invocation& invocation);
std::string CheckBackup(const Invocation& invocation);
std::string CheckRestore(const Invocation& invocation);
std::string CheckFallback(const Invocation& invocation);
std::string CheckDescribe(const Invocation& invocation);
std::string CheckFixtureName(const Invocation& invocation);
std::string CheckFixturesAdd(const Invocation& invocation);

} // namespace olk::cli
