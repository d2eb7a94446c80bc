#pragma once
// Thrown from the main window's message-loop turns and error reports once the window has been
// closed, so that a running conversion or folder scan unwinds at once: every object on the way
// is destroyed (documents close, temporary files go) and the click handler returns.

namespace varrowmere {

struct ProgramClosing {};

} // namespace varrowmere
