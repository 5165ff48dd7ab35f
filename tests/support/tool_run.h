// Runs the built `quorrel` through a shell in a test's folder and captures
// what it prints. The tool is QUORREL_TOOL, set by the test target, unless
// the environment's QUORREL_TOOL_COMMAND names another: the Windows build's
// tests run these same suites against quorrel.exe under wine that way.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/temp_folder.h"

namespace quorrel {

struct ToolResult {
    int exit_code;
    std::string out;
    std::string err;
};

// The command that starts the tool under test, as shell words.
inline std::string ToolCommand() {
    const char* other = std::getenv("QUORREL_TOOL_COMMAND");
    return other != nullptr && *other != '\0' ? std::string(other) : "'" QUORREL_TOOL "'";
}

// True when the tool under test is not the native one built with the tests.
inline bool TestingAnotherTool() { return ToolCommand() != "'" QUORREL_TOOL "'"; }

// `command ARGS` with the folder as working directory and, when `input` is
// given, that file piped into standard input.
inline ToolResult RunCommandIn(const TempFolder& folder, const std::string& command,
                               const std::string& args, const std::string& input = "") {
    const std::string feed = input.empty() ? "" : "cat '" + input + "' | ";
    const std::string line = "cd '" + folder.path() + "' && " + feed + command + " " + args + " >'" +
                             folder.Path("stdout") + "' 2>'" + folder.Path("stderr") + "'";
    const int status = std::system(line.c_str());
    ToolResult result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, folder.Read("stdout"),
                      folder.Read("stderr")};
    std::remove(folder.Path("stdout").c_str());
    std::remove(folder.Path("stderr").c_str());
    return result;
}

// `quorrel ARGS`, the tool under test.
inline ToolResult RunTool(const TempFolder& folder, const std::string& args,
                          const std::string& input = "") {
    return RunCommandIn(folder, ToolCommand(), args, input);
}

// The native tool built with the tests, for the answers the tool under
// test must give.
inline ToolResult RunNativeTool(const TempFolder& folder, const std::string& args) {
    return RunCommandIn(folder, "'" QUORREL_TOOL "'", args);
}

// The tool under test started in the background, reading standard input
// from a pipe the test writes, and writing standard error to `err_name`.
struct RunningTool {
    pid_t pid = -1;  // the shell's, which execs the tool (or its wine)
    int input = -1;  // write end of the tool's standard input
};

inline RunningTool StartTool(const TempFolder& folder, const std::string& args, const std::string& err_name) {
    RunningTool tool;
    int ends[2];
    if (pipe(ends) != 0) return tool;
    const std::string line = "cd '" + folder.path() + "' && exec " + ToolCommand() + " " + args + " 2>'" +
                             folder.Path(err_name) + "'";
    tool.pid = fork();
    if (tool.pid == 0) {
        dup2(ends[0], STDIN_FILENO);
        close(ends[0]);
        close(ends[1]);
        // A shell that execs leaves the tool with the shell's process id.
        execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ends[0]);
    tool.input = ends[1];
    fcntl(tool.input, F_SETFD, FD_CLOEXEC);
    return tool;
}

}  // namespace quorrel
