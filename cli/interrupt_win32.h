// The console's control handler that ExitCleanlyOnInterrupt installs on
// Windows. Tests call it as Windows would, from a thread of their own,
// where nothing can send a console event (wine cannot: its
// GenerateConsoleCtrlEvent fails on the consoles it gives programs).
#pragma once

#include <windows.h>

namespace quorrel {

BOOL WINAPI OnConsoleEvent(DWORD type);

}  // namespace quorrel
