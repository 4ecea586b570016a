#pragma once
// The hidden files the program is writing beside their final names, where the file system gives
// it no unnamed ones: known here so that an end that runs no destructor can still remove them.
#include <string>

namespace olk::file {

void RememberUnfinished(const std::string& path);
void ForgetUnfinished(const std::string& path);

// Removes every file still remembered.
void RemoveUnfinished();

} // namespace olk::file
