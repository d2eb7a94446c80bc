#pragma once
// The handlers of the synchronous signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL) that the process
// depends on. The JVM needs its own: it turns null references, division by zero and its
// safepoint polls into these signals. The embedded Firebird engine sets handlers of its own
// around its work and afterwards sets them to the default action, so a JVM started before
// would end the process at its next such signal. The JVM's are kept when it starts and put
// back after each call into Firebird.

namespace varrowmere {

// Records the handlers as they are now (called once the JVM runs).
void keepSynchronousSignalHandlers();
// Puts the recorded handlers back; nothing when none were recorded.
void restoreSynchronousSignalHandlers();

} // namespace varrowmere
