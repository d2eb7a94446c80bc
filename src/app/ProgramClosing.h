#pragma once
// Thrown from the main window's message-loop turns and error reports once the window has been
// closed, so that a running conversion or folder scan unwinds at once: every handler lets it
// through, every object on the way is destroyed (documents close, temporary files go) and the
// click handler returns.

#include "convert/run/StopToken.h"

namespace varrowmere {

using ProgramClosing = Cancelled;

} // namespace varrowmere
