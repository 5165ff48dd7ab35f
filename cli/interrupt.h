// What an interrupt does to a run: Ctrl-C, SIGTERM or a closed terminal
// (SIGINT, SIGTERM, SIGHUP; on Windows Ctrl-C, Ctrl-Break and closing the
// console). The output file in the making is removed, so the file it was
// to replace stays as it was; one line on standard error says the run was
// interrupted (on a terminal, after a line break that ends the progress
// line); and the tool exits with 128 + the signal's number (130 after
// Ctrl-C; on Windows see cli/interrupt_win32.cpp).
#pragma once

namespace quorrel {

// Installs the handlers; main calls it once, before any command runs.
void ExitCleanlyOnInterrupt();

// The cleanup an interrupt runs before the tool exits: one at a time, set
// by the output that owns a temporary file and cleared (nullptr) once that
// file is gone or in place. It runs in a signal handler on Linux and in a
// thread of its own on Windows, so it may only make system calls that are
// safe there (unlink; a file handle's disposition).
using InterruptCleanup = void (*)();
void SetInterruptCleanup(InterruptCleanup cleanup);

}  // namespace quorrel
