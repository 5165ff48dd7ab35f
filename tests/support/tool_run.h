// Runs the built `quorrel` (QUORREL_TOOL, set by the test target) through a
// shell in a test's folder and captures what it prints.
#pragma once

#include <sys/wait.h>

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

// `quorrel ARGS` with the folder as working directory and, when `input` is
// given, that file piped into standard input.
inline ToolResult RunTool(const TempFolder& folder, const std::string& args,
                          const std::string& input = "") {
    const std::string feed = input.empty() ? "" : "cat '" + input + "' | ";
    const std::string command = "cd '" + folder.path() + "' && " + feed + "'" QUORREL_TOOL "' " +
                                args + " >'" + folder.Path("stdout") + "' 2>'" +
                                folder.Path("stderr") + "'";
    const int status = std::system(command.c_str());
    ToolResult result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, folder.Read("stdout"),
                      folder.Read("stderr")};
    std::remove(folder.Path("stdout").c_str());
    std::remove(folder.Path("stderr").c_str());
    return result;
}

}  // namespace quorrel
