#pragma once
// The process's standard streams, made safe before the program opens anything: a launcher may
// start it with one of them closed, and a reader on a pipe may go away before it is done.
namespace olk {

// Puts the null device on each standard stream that is closed, so that no file or port the
// program opens later takes its number and receives what is meant for the stream; and makes a
// write to a pipe whose reader has gone fail as an error instead of ending the program.
void SecureStandardStreams();

} // namespace olk
