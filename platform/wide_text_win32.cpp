/*
 * Converts text between UTF-8 and UTF-16 with the Windows conversion calls, and turns Windows
 * error codes into messages. The common codes map to the errno text ErrnoText gives, so they read
 * like the Linux tool's.
 */
#include "platform/wide_text.h"

#include <windows.h>

#include <cerrno>

#include "platform/utf8_file.h"

namespace quorrel {

std::wstring WideFromUtf8(const std::string& text) {
    // MultiByteToWideChar fails on zero-length input, so empty text returns early.
    if (text.empty()) return std::wstring();
    // The first call only measures. The explicit length means no terminating zero is counted or
    // written.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
    return wide;
}

std::string Utf8FromWide(const wchar_t* text) {
    // Length -1 makes the count include the terminator, so 1 means empty text and 0 means failure.
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) return std::string();
    std::string narrow(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &narrow[0], length, nullptr, nullptr);
    narrow.pop_back();  // the terminating zero
    return narrow;
}

std::string WindowsErrorText(unsigned long code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME: return ErrnoText(ENOENT);
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION: return ErrnoText(EACCES);
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return ErrnoText(ENOSPC);
        case ERROR_BROKEN_PIPE:
        case ERROR_NO_DATA: return ErrnoText(EPIPE);
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY: return ErrnoText(ENOMEM);
    }
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the system allocates the message and stores its pointer through the
    // argument, hence the cast of &text; LocalFree releases it.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message = length ? Utf8FromWide(text) : "error " + std::to_string(code);
    LocalFree(text);
    // The system message ends in a full stop and CR LF; trimming them turns, for example, "The
    // device is not ready.\r\n" into "The device is not ready".
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
        message.pop_back();
    return message;
}

}  // namespace quorrel
