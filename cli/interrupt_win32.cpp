// The console's control events stand for the signals: Ctrl-C for SIGINT,
// closing the console for SIGHUP, logging off or shutting down for
// SIGTERM, and Ctrl-Break for SIGBREAK, which is what the Windows C runtime
// calls it (21).
#include "cli/interrupt.h"
#include "cli/interrupt_win32.h"

#include <windows.h>

#include <atomic>
#include <cstring>

#include "cli/process_setup.h"

namespace quorrel {
namespace {

std::atomic<InterruptCleanup> pending_cleanup{nullptr};
// On a console the message starts a line of its own, after the progress
// line.
bool to_console = false;

struct Event {
    DWORD type;
    int signal_number;
    const char* message;
};

const Event kEvents[] = {
    {CTRL_C_EVENT, 2, "quorrel: interrupted (Ctrl-C)\n"},
    {CTRL_BREAK_EVENT, 21, "quorrel: interrupted (Ctrl-Break)\n"},
    {CTRL_CLOSE_EVENT, 1, "quorrel: interrupted (console closed)\n"},
    {CTRL_LOGOFF_EVENT, 15, "quorrel: interrupted (logoff)\n"},
    {CTRL_SHUTDOWN_EVENT, 15, "quorrel: interrupted (shutdown)\n"},
};

}  // namespace

// Runs in a thread that Windows starts for the event, while the others
// go on: the cleanup's lock keeps it apart from a commit. The process ends
// here, without running the C runtime's exit, whose locks a stopped thread
// may hold.
BOOL WINAPI OnConsoleEvent(DWORD type) {
    for (const Event& event : kEvents) {
        if (event.type != type) continue;
        if (InterruptCleanup cleanup = pending_cleanup.exchange(nullptr)) cleanup();
        DWORD written;
        if (to_console) WriteFile(GetStdHandle(STD_ERROR_HANDLE), "\n", 1, &written, nullptr);
        WriteFile(GetStdHandle(STD_ERROR_HANDLE), event.message,
                  static_cast<DWORD>(std::strlen(event.message)), &written, nullptr);
        TerminateProcess(GetCurrentProcess(), 128 + event.signal_number);
    }
    return FALSE;
}

void ExitCleanlyOnInterrupt() {
    to_console = StandardErrorIsConsole();
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

void SetInterruptCleanup(InterruptCleanup cleanup) { pending_cleanup.store(cleanup); }

}  // namespace quorrel
