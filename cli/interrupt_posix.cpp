#include "cli/interrupt.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <initializer_list>
#include <cstring>

#include "cli/process_setup.h"

namespace quorrel {
namespace {

std::atomic<InterruptCleanup> pending_cleanup{nullptr};
// On a terminal the message starts a line of its own, after the echoed ^C
// or the progress line.
bool to_terminal = false;

void WriteMessage(const char* text) {
    // write(2) is safe in a signal handler, stdio is not.
    ssize_t ignored = write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

void OnSignal(int signal_number) {
    if (InterruptCleanup cleanup = pending_cleanup.exchange(nullptr)) cleanup();
    if (to_terminal) WriteMessage("\n");
    switch (signal_number) {
        case SIGINT: WriteMessage("quorrel: interrupted (SIGINT)\n"); break;
        case SIGTERM: WriteMessage("quorrel: interrupted (SIGTERM)\n"); break;
        default: WriteMessage("quorrel: interrupted (SIGHUP)\n"); break;
    }
    _exit(128 + signal_number);
}

}  // namespace

void ExitCleanlyOnInterrupt() {
    to_terminal = StandardErrorIsConsole();
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // One handler at a time: a second signal waits for the first to exit.
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, signal_number);
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal_number, &action, nullptr);
}

void SetInterruptCleanup(InterruptCleanup cleanup) { pending_cleanup.store(cleanup); }

}  // namespace quorrel
