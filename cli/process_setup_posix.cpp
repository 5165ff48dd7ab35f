/*
 * Ignores SIGPIPE, so writing to a reader that has gone makes the write fail instead of killing
 * the process; argv passes through unchanged.
 */
#include "cli/process_setup.h"

#include <unistd.h>

#include <csignal>

namespace quorrel {

std::vector<std::string> PrepareProcess(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    return std::vector<std::string>(argv, argv + argc);
}

bool StandardErrorIsConsole() { return isatty(STDERR_FILENO) != 0; }

}  // namespace quorrel
