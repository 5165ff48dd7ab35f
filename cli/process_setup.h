// How the tool meets its platform before any command runs: its arguments
// as UTF-8, its standard streams, and whether a person watches them.
#pragma once

#include <string>
#include <vector>

namespace quorrel {

// Makes the process ready for the commands and returns its arguments, the
// program's name first, as UTF-8. On Linux a reader that goes away ends a
// run with a write error and a message, not a silent SIGPIPE. On Windows
// the arguments come from the wide command line (so any file name works,
// whatever the code page), standard input and output carry bytes as they
// are (binary mode: raw frames, and text with the same line ends as on
// Linux), and a console shows UTF-8.
std::vector<std::string> PrepareProcess(int argc, char** argv);

// True when standard error is a terminal or a console, not a pipe or a file.
bool StandardErrorIsConsole();

}  // namespace quorrel
