#pragma once
// Sanitizer builds only (a no-op otherwise): the GL driver keeps a few allocations for the life
// of the process and unloads itself before leak checking, which leaves nameless leak reports.
// Call this before and after creating a GL context: it keeps the driver's libraries loaded so
// their frames have names, and this file's suppressions leave them out of the leak report.

namespace engine {

void keepGlDriverLoaded();

}  // namespace engine
