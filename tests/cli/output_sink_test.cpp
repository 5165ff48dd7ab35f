/*
 * Tests OutputSink, which takes a target path, receives bytes through Write, and makes them the
 * target's contents only on Commit. For a regular file nothing appears under the target's name
 * before Commit, and a sink destroyed without Commit leaves the previous file and no other
 * entries. A named pipe is written directly and stays a pipe; for a symlink, the linked file is
 * replaced and the link kept. A folder, or a path in a missing folder, is refused at construction
 * with a ToolError carrying kExitBadData.
 */
#include "cli/output_sink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "cli/tool_error.h"
#include "tests/support/temp_folder.h"

namespace quorrel {
namespace {

class OutputSinkTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.made()); }

    std::set<std::string> Entries() const { return folder_.Entries(); }
    std::string Contents() const { return folder_.Read("out.raw"); }
    // Passes the string's bytes, without any terminator.
    void Write(OutputSink& sink, const std::string& text) {
        sink.Write(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }

    TempFolder folder_{"sink"};
    // Members are built in declaration order, so folder_ exists before Path is called here; moving
    // this line above folder_ would break that.
    const std::string target_ = folder_.Path("out.raw");
};

TEST_F(OutputSinkTest, TheFileAppearsOnlyOnCommit) {
    {
        OutputSink sink(target_);
        Write(sink, "whole");
        // Before Commit the target name must not exist at all, not even with partial contents.
        EXPECT_EQ(Entries().count("out.raw"), 0u);
        sink.Commit();
    }
    EXPECT_EQ(Entries(), std::set<std::string>{"out.raw"});
    EXPECT_EQ(Contents(), "whole");
    struct stat info;
    ASSERT_EQ(stat(target_.c_str(), &info), 0);
    // umask can only be read by setting it, so it is set to 0 and restored at once; the new file
    // should have 0666 less the mask.
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
}

TEST_F(OutputSinkTest, AFailedRunLeavesTheOldFileAndNothingElse) {
    {
        OutputSink sink(target_);
        Write(sink, "old");
        sink.Commit();
    }
    // A distinctive mode on the old file shows whether the replacement keeps its permissions
    // rather than taking the new-file defaults.
    chmod(target_.c_str(), 0640);
    {
        OutputSink sink(target_);
        Write(sink, "half of the new");
        // No commit: the run failed.
    }
    EXPECT_EQ(Entries(), std::set<std::string>{"out.raw"});
    EXPECT_EQ(Contents(), "old");

    {
        OutputSink sink(target_);
        Write(sink, "new");
        sink.Commit();
    }
    EXPECT_EQ(Contents(), "new");
    struct stat info;
    ASSERT_EQ(stat(target_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u) << "a replaced file keeps its permissions";
}

TEST_F(OutputSinkTest, AnUnwritableFolderIsADataError) {
    try {
        OutputSink sink(folder_.Path("missing/out.raw"));
        ADD_FAILURE() << "created";
    } catch (const ToolError& e) {
        EXPECT_EQ(e.exit_code(), kExitBadData);
        EXPECT_NE(std::string(e.what()).find("missing/out.raw"), std::string::npos) << e.what();
    }
}

TEST_F(OutputSinkTest, ANamedPipeIsWrittenToAndStaysAPipe) {
    // As for /dev/null: a rename would have put a plain file in its place,
    // and the program reading the pipe would never see the frames.
    ASSERT_EQ(mkfifo(target_.c_str(), 0600), 0);
    // With a reader already open without blocking, opening the FIFO for writing does not wait for
    // a reader.
    const int reader = open(target_.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    {
        OutputSink sink(target_);
        Write(sink, "frames");
        sink.Commit();
    }
    char got[16] = {};
    // All six bytes sit in the pipe's buffer and come back in one read.
    EXPECT_EQ(read(reader, got, sizeof got), 6);
    EXPECT_EQ(std::string(got), "frames");
    close(reader);
    struct stat info;
    // lstat inspects the link itself rather than the file it points to.
    ASSERT_EQ(lstat(target_.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(Entries(), std::set<std::string>{"out.raw"});
}

TEST_F(OutputSinkTest, ALinkedFileIsReplacedAndTheLinkKept) {
    folder_.Write("real.raw", {'o', 'l', 'd'});
    ASSERT_EQ(symlink("real.raw", target_.c_str()), 0);
    {
        OutputSink sink(target_);
        Write(sink, "new");
        sink.Commit();
    }
    struct stat info;
    ASSERT_EQ(lstat(target_.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(folder_.Read("real.raw"), "new");
    // Only the link and its target remain, with no stray file beside them.
    EXPECT_EQ(Entries(), (std::set<std::string>{"out.raw", "real.raw"}));
}

TEST_F(OutputSinkTest, AFolderIsRefusedBeforeAnythingIsWritten) {
    ASSERT_EQ(mkdir(target_.c_str(), 0700), 0);
    try {
        OutputSink sink(target_);
        ADD_FAILURE() << "opened";
    } catch (const ToolError& e) {
        EXPECT_EQ(e.exit_code(), kExitBadData);
        EXPECT_NE(std::string(e.what()).find("is a folder"), std::string::npos) << e.what();
    }
    // The existing folder is left as it was, and nothing else appears beside it.
    EXPECT_EQ(Entries(), std::set<std::string>{"out.raw"});
}

}  // namespace
}  // namespace quorrel
