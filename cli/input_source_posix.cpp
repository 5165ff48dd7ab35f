/*
 * The POSIX InputSource. "-" reads the inherited standard input without owning it. Any other path
 * is opened read-only and closed by the destructor, and ReadUpTo loops over read(2).
 */
#include "cli/input_source.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/pipe_size.h"
#include "cli/tool_error.h"

namespace quorrel {
namespace {

int Fd(intptr_t handle) { return static_cast<int>(handle); }

}  // namespace

InputSource::InputSource(const std::string& path) : handle_(STDIN_FILENO), owned_(false) {
    if (path == "-") {
        name_ = "standard input";
        WidenPipe(Fd(handle_));
        return;
    }
    name_ = path;
    handle_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (handle_ < 0) throw ToolError(kExitBadData, "cannot open " + path + ": " + std::strerror(errno));
    owned_ = true;
}

InputSource::~InputSource() {
    if (owned_) close(Fd(handle_));
}

size_t InputSource::ReadUpTo(uint8_t* buffer, size_t count) {
    size_t done = 0;
    while (done < count) {
        const ssize_t got = read(Fd(handle_), buffer + done, count - done);
        // read returning 0 means the input has ended, so the count returned may be short. EINTR
        // simply retries the read.
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            throw ToolError(kExitBadData, "cannot read " + name_ + ": " + std::strerror(errno));
        }
        done += static_cast<size_t>(got);
    }
    return done;
}

}  // namespace quorrel
