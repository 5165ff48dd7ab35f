// An interrupted run, as a user at a terminal makes one: the tool is
// started on a stream that never ends, writes frames into OUT's temporary
// file, and gets the signal. On Windows, wine turns SIGINT into the
// console's Ctrl-C event, which the tool handles there.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_folder.h"
#include "tests/support/tool_run.h"

namespace quorrel {
namespace {

// The size of the file in the folder whose name starts with `prefix`, or -1.
long SizeOfFileStarting(const TempFolder& folder, const std::string& prefix) {
    for (const std::string& name : folder.Entries()) {
        struct stat info;
        if (name.compare(0, prefix.size(), prefix) == 0 && stat(folder.Path(name).c_str(), &info) == 0)
            return static_cast<long>(info.st_size);
    }
    return -1;
}

TEST(InterruptedRun, RemovesTheTemporaryFileKeepsTheOldOutputAndSaysSo) {
    const struct {
        int signal_number;
        const char* linux_message;
        const char* windows_message;  // nullptr: wine does not pass this signal on as an event
    } cases[] = {
        {SIGINT, "quorrel: interrupted (SIGINT)\n", "quorrel: interrupted (Ctrl-C)\n"},
        {SIGTERM, "quorrel: interrupted (SIGTERM)\n", nullptr},
        {SIGHUP, "quorrel: interrupted (SIGHUP)\n", nullptr},
    };
    const bool windows = TestingAnotherTool();
    const size_t frame_bytes = 16 * 16 * 4;
    for (const auto& c : cases) {
        if (windows && c.windows_message == nullptr) continue;
        SCOPED_TRACE(c.linux_message);
        TempFolder folder("interrupt");
        ASSERT_TRUE(folder.made());
        folder.Write("out.raw", {'o', 'l', 'd'});
        const RunningTool tool = StartTool(folder, "run --size 16x16 - out.raw", "err");
        ASSERT_GT(tool.pid, 0);

        // Frames until the first of them has reached the temporary file:
        // the run is under way, its handlers in place.
        const std::vector<uint8_t> frame(frame_bytes, 7);
        bool writing = false;
        for (int round = 0; round < 600 && !writing; ++round) {
            ASSERT_EQ(write(tool.input, frame.data(), frame.size()), static_cast<ssize_t>(frame.size()));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            writing = SizeOfFileStarting(folder, ".out.raw.quorrel-") >= static_cast<long>(frame_bytes);
        }
        ASSERT_TRUE(writing) << folder.Read("err");

        ASSERT_EQ(kill(tool.pid, c.signal_number), 0);
        int status = 0;
        ASSERT_EQ(waitpid(tool.pid, &status, 0), tool.pid);
        close(tool.input);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal_number);
        EXPECT_EQ(folder.Read("err"), windows ? c.windows_message : c.linux_message);
        EXPECT_EQ(folder.Read("out.raw"), "old");
        EXPECT_EQ(folder.Entries(), (std::set<std::string>{"err", "out.raw"}));
    }
}

}  // namespace
}  // namespace quorrel
