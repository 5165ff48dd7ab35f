/*
 * The Windows InputSource. Standard input comes from GetStdHandle and is never closed. A path is
 * converted from UTF-8 and opened with CreateFileW, and ReadUpTo loops over ReadFile until count
 * bytes arrive or the input ends.
 */
#include "cli/input_source.h"

#include <windows.h>

#include <algorithm>

#include "cli/tool_error.h"
#include "platform/wide_text.h"

namespace quorrel {
namespace {

HANDLE Handle(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

InputSource::InputSource(const std::string& path)
    : handle_(reinterpret_cast<intptr_t>(GetStdHandle(STD_INPUT_HANDLE))), owned_(false) {
    if (path == "-") {
        name_ = "standard input";
        return;
    }
    name_ = path;
    const HANDLE file = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw ToolError(kExitBadData, "cannot open " + path + ": " + WindowsErrorText(GetLastError()));
    handle_ = reinterpret_cast<intptr_t>(file);
    owned_ = true;
}

InputSource::~InputSource() {
    if (owned_) CloseHandle(Handle(handle_));
}

size_t InputSource::ReadUpTo(uint8_t* buffer, size_t count) {
    size_t done = 0;
    while (done < count) {
        // ReadFile takes a DWORD count, so each call asks for at most 1 << 30 bytes.
        const DWORD wanted = static_cast<DWORD>(std::min<size_t>(count - done, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(Handle(handle_), buffer + done, wanted, &got, nullptr)) {
            const DWORD error = GetLastError();
            // The writer of a pipe closed its end: the input has ended.
            if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) break;
            throw ToolError(kExitBadData, "cannot read " + name_ + ": " + WindowsErrorText(error));
        }
        // A successful read of zero bytes also means the input has ended.
        if (got == 0) break;
        done += got;
    }
    return done;
}

}  // namespace quorrel
