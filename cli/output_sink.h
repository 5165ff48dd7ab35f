// The tool's output: a file that appears only once it is complete, or
// standard output for "-", written as bytes (in binary mode on Windows).
// Each platform has its own implementation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quorrel {

class OutputSink {
public:
    // For "-", writes go to standard output. For a path, they go to a new
    // temporary file in the same folder, which Commit renames to `path`; an
    // OutputSink destroyed without Commit removes it, so a failed run leaves
    // whatever was at `path` untouched. On Linux a symbolic link is
    // followed: the file it names is the one replaced. A path that names a
    // device, a named pipe or a socket (on Windows: NUL, CON, a named pipe)
    // is written to directly. Throws ToolError(kExitBadData)
    // when the temporary file cannot be created, the path cannot be opened,
    // or it names a folder. While the temporary file exists, an interrupt
    // (see cli/interrupt.h) removes it.
    explicit OutputSink(const std::string& path);
    ~OutputSink();
    OutputSink(const OutputSink&) = delete;
    OutputSink& operator=(const OutputSink&) = delete;

    // Throws ToolError(kExitBadData) when the bytes cannot be written.
    void Write(const uint8_t* bytes, size_t count);

    // Puts the file in place (gives it the usual permissions of a new file,
    // or those of the file it replaces). Throws ToolError(kExitBadData) on
    // failure, and the temporary file is removed.
    void Commit();

    // "standard output" or the path, for messages.
    const std::string& name() const { return name_; }

private:
    void Discard();

    intptr_t handle_;  // a file descriptor, or a Windows HANDLE
    std::string name_;
    std::string path_;
    std::string temporary_path_;  // empty when writing directly and once committed
    bool owns_handle_ = false;        // a device or pipe opened by path, closed at the end
};

}  // namespace quorrel
