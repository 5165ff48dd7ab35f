// quorrel: runs the filter core on PNG pictures and raw BGRA streams, and
// reads and writes the Config line that the module saves.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "cli/analysis_commands.h"
#include "cli/commands.h"
#include "cli/interrupt.h"
#include "cli/process_setup.h"
#include "cli/tool_error.h"
#include "quorrel_version.h"

int main(int argc, char** argv) {
    // Parsing uses the arguments that PrepareProcess returns, not argv itself.
    std::vector<std::string> arguments = quorrel::PrepareProcess(argc, argv);
    quorrel::ExitCleanlyOnInterrupt();

    CLI::App app{"Runs the Quorrel row filter on pictures and raw video frames.\n"
                 "Exit status: 0 done, 1 bad data or I/O, 2 bad usage, 128 + the signal when\n"
                 "interrupted (130 after Ctrl-C)."};
    app.name("quorrel");
    app.set_version_flag("--version", "quorrel " QUORREL_VERSION);
    // Exactly one subcommand must be given; without one, parsing fails and the tool exits with
    // kExitUsage.
    app.require_subcommand(1);
    quorrel::AddRunCommand(app);
    quorrel::AddLineCommand(app);
    quorrel::AddShowCommand(app);
    quorrel::AddSampleCommand(app);
    quorrel::AddResponseCommand(app);
    quorrel::AddDesignCommand(app);

    try {
        std::vector<char*> words;
        // words points into the strings held by arguments, which must stay alive and unchanged
        // throughout parse.
        for (std::string& argument : arguments) words.push_back(&argument[0]);
        app.parse(static_cast<int>(words.size()), words.data());
    } catch (const CLI::CallForHelp& e) {
        // Help and version requests end through app.exit, which prints them and returns its
        // status.
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // app.exit prints the parse error. Its return value is ignored, so every usage error exits
        // with kExitUsage.
        app.exit(e);
        return quorrel::kExitUsage;
    } catch (const quorrel::ToolError& e) {
        std::fprintf(stderr, "quorrel: %s\n", e.what());
        return e.exit_code();
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "quorrel: out of memory\n");
        return quorrel::kExitBadData;
    }
    return quorrel::kExitOk;
}
