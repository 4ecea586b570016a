#include "platform/standardstreams.h"

namespace olk {

// Windows gives a file or a port a handle of its own, never one of the standard handles' slots,
// and has no signal for a reader that went away: a failed write is an error already.
void SecureStandardStreams() {}

} // namespace olk
