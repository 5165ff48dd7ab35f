#include "cli/output_sink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "cli/interrupt.h"
#include "cli/pipe_size.h"
#include "cli/tool_error.h"

namespace quorrel {
namespace {

std::string Failure(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// The same folder as the target, so the final rename cannot cross devices.
std::string TemporaryPattern(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + base + ".quorrel-XXXXXX";
}

int Fd(intptr_t handle) { return static_cast<int>(handle); }

// The temporary file an interrupt removes. A signal handler can only read
// memory that stays put, hence a fixed buffer; one sink at a time owns it.
char pending_path[PATH_MAX + 64];

void RemovePendingFile() { unlink(pending_path); }

// Where mkostemp is to fill in the name of the file `pattern` makes: the
// buffer an interrupt reads, armed, so that a file made just before one is
// removed too (an interrupt before it is made finds no file by the name),
// or `fallback` for a name too long to keep there.
char* NameOnInterrupt(const std::string& pattern, char* fallback) {
    SetInterruptCleanup(nullptr);
    if (pattern.size() >= sizeof pending_path) return fallback;
    std::memcpy(pending_path, pattern.c_str(), pattern.size() + 1);
    SetInterruptCleanup(RemovePendingFile);
    return pending_path;
}

mode_t NewFileMode(const std::string& path) {
    struct stat existing;
    if (stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        return existing.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

OutputSink::OutputSink(const std::string& path) : handle_(STDOUT_FILENO) {
    if (path == "-") {
        name_ = "standard output";
        WidenPipe(Fd(handle_));
        return;
    }
    name_ = path;
    struct stat existing;
    if (stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        if (S_ISDIR(existing.st_mode)) throw ToolError(kExitBadData, path + " is a folder, not a file");
        // A device, a named pipe or a socket holds no file to keep whole,
        // and a rename would put a plain file in its place: over /dev/null,
        // or over a pipe that another program reads. Write to it directly.
        handle_ = open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (handle_ < 0) throw ToolError(kExitBadData, Failure("cannot open", path));
        owns_handle_ = true;
        WidenPipe(Fd(handle_));
        return;
    }
    // A file, perhaps behind symbolic links, or none yet. The new file is
    // made next to the file itself, so that a link to it stays a link.
    path_ = path;
    if (char* real = realpath(path.c_str(), nullptr)) {
        path_ = real;
        std::free(real);
    }
    std::string pattern = TemporaryPattern(path_);
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    char* made = NameOnInterrupt(pattern, name.data());
    handle_ = mkostemp(made, O_CLOEXEC);
    if (handle_ < 0) {
        SetInterruptCleanup(nullptr);
        throw ToolError(kExitBadData, Failure("cannot create a file next to", path));
    }
    temporary_path_ = made;
}

OutputSink::~OutputSink() {
    if (owns_handle_) close(Fd(handle_));
    Discard();
}

void OutputSink::Discard() {
    if (temporary_path_.empty()) return;
    close(Fd(handle_));
    unlink(temporary_path_.c_str());
    SetInterruptCleanup(nullptr);
    temporary_path_.clear();
}

void OutputSink::Write(const uint8_t* bytes, size_t count) {
    while (count > 0) {
        const ssize_t put = write(Fd(handle_), bytes, count);
        if (put < 0) {
            if (errno == EINTR) continue;
            throw ToolError(kExitBadData, Failure("cannot write", name_));
        }
        bytes += put;
        count -= static_cast<size_t>(put);
    }
}

void OutputSink::Commit() {
    if (owns_handle_) {
        owns_handle_ = false;
        if (close(Fd(handle_)) != 0) throw ToolError(kExitBadData, Failure("cannot write", name_));
        return;
    }
    if (temporary_path_.empty()) return;
    const std::string temporary = temporary_path_;
    const bool moded = fchmod(Fd(handle_), NewFileMode(path_)) == 0;
    const bool closed = close(Fd(handle_)) == 0;
    if (!moded || !closed) {
        const std::string message = Failure("cannot write", name_);
        unlink(temporary.c_str());
        SetInterruptCleanup(nullptr);
        temporary_path_.clear();
        throw ToolError(kExitBadData, message);
    }
    temporary_path_.clear();
    // An interrupt after the rename finds no file by the old name.
    const bool renamed = rename(temporary.c_str(), path_.c_str()) == 0;
    const std::string message = renamed ? "" : Failure("cannot replace", path_);
    if (!renamed) unlink(temporary.c_str());
    SetInterruptCleanup(nullptr);
    if (!renamed) throw ToolError(kExitBadData, message);
}

}  // namespace quorrel
