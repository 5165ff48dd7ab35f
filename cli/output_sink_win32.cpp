#include "cli/output_sink.h"

#include <windows.h>

#include <algorithm>

#include "cli/interrupt.h"
#include "cli/tool_error.h"
#include "platform/wide_text.h"

namespace quorrel {
namespace {

HANDLE Handle(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

std::string Failure(const std::string& what, const std::string& path, DWORD error) {
    return what + " " + path + ": " + WindowsErrorText(error);
}

// The temporary file an interrupt removes. The console's handler runs in a
// thread of its own, so the lock keeps it and a commit apart: it finds the
// file either still being written or already in place.
SRWLOCK pending_lock = SRWLOCK_INIT;
HANDLE pending_file = nullptr;

// Marks the open file for deletion: it goes when its handle closes, at the
// latest when the process ends. Unlike deleting it by name, this works
// while the file is open in another thread.
void DeleteWhenClosed(HANDLE file) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
}

void RemovePendingFile() {
    AcquireSRWLockExclusive(&pending_lock);
    if (pending_file != nullptr) DeleteWhenClosed(pending_file);
    pending_file = nullptr;
    ReleaseSRWLockExclusive(&pending_lock);
}

void SetPendingFile(HANDLE file) {
    AcquireSRWLockExclusive(&pending_lock);
    pending_file = file;
    ReleaseSRWLockExclusive(&pending_lock);
    SetInterruptCleanup(file != nullptr ? RemovePendingFile : nullptr);
}

// The folder part of `path`, with its separator ("" for a bare name).
std::string FolderOf(const std::string& path) {
    const size_t separator = path.find_last_of("/\\:");
    return separator == std::string::npos ? "" : path.substr(0, separator + 1);
}

// A new file beside `path`, named as on Linux: .NAME.quorrel-XXXXXX. Open
// with the right to delete it, and letting others delete it, so that an
// interrupt can remove it whichever thread is writing.
HANDLE CreateTemporary(const std::string& path, std::string* made) {
    const std::string folder = FolderOf(path);
    const std::string pattern = folder + "." + path.substr(folder.size()) + ".quorrel-";
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    uint64_t seed = static_cast<uint64_t>(counter.QuadPart) ^ (uint64_t{GetCurrentProcessId()} << 32);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = pattern;
        for (int i = 0; i < 6; ++i) {
            seed = seed * 6364136223846793005u + 1442695040888963407u;
            name += kLetters[(seed >> 33) % (sizeof kLetters - 1)];
        }
        const HANDLE file = CreateFileW(WideFromUtf8(name).c_str(), GENERIC_WRITE | DELETE,
                                        FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            *made = name;
            return file;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) return INVALID_HANDLE_VALUE;
    }
    return INVALID_HANDLE_VALUE;
}

}  // namespace

OutputSink::OutputSink(const std::string& path)
    : handle_(reinterpret_cast<intptr_t>(GetStdHandle(STD_OUTPUT_HANDLE))) {
    if (path == "-") {
        name_ = "standard output";
        return;
    }
    name_ = path;
    path_ = path;
    const std::wstring wide = WideFromUtf8(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        throw ToolError(kExitBadData, path + " is a folder, not a file");
    // A device (NUL, CON, a serial port) or a named pipe holds no file to
    // keep whole: write to it directly.
    const HANDLE existing = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, 0, nullptr);
    if (existing != INVALID_HANDLE_VALUE) {
        if (GetFileType(existing) != FILE_TYPE_DISK) {
            handle_ = reinterpret_cast<intptr_t>(existing);
            owns_handle_ = true;
            return;
        }
        CloseHandle(existing);
    }
    const HANDLE file = CreateTemporary(path, &temporary_path_);
    if (file == INVALID_HANDLE_VALUE)
        throw ToolError(kExitBadData, Failure("cannot create a file next to", path, GetLastError()));
    handle_ = reinterpret_cast<intptr_t>(file);
    SetPendingFile(file);
}

OutputSink::~OutputSink() {
    if (owns_handle_) CloseHandle(Handle(handle_));
    Discard();
}

void OutputSink::Discard() {
    if (temporary_path_.empty()) return;
    SetPendingFile(nullptr);
    DeleteWhenClosed(Handle(handle_));
    CloseHandle(Handle(handle_));
    temporary_path_.clear();
}

void OutputSink::Write(const uint8_t* bytes, size_t count) {
    while (count > 0) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(count, 1u << 30));
        DWORD put = 0;
        if (!WriteFile(Handle(handle_), bytes, chunk, &put, nullptr))
            throw ToolError(kExitBadData, Failure("cannot write", name_, GetLastError()));
        bytes += put;
        count -= put;
    }
}

void OutputSink::Commit() {
    if (owns_handle_) {
        owns_handle_ = false;
        if (!CloseHandle(Handle(handle_)))
            throw ToolError(kExitBadData, Failure("cannot write", name_, GetLastError()));
        return;
    }
    if (temporary_path_.empty()) return;
    // Closed and put in place under the lock: an interrupt meanwhile waits,
    // then finds nothing to remove.
    AcquireSRWLockExclusive(&pending_lock);
    const bool closed = CloseHandle(Handle(handle_)) != 0;
    DWORD error = closed ? 0 : GetLastError();
    const std::wstring temporary = WideFromUtf8(temporary_path_);
    // MoveFileEx replaces an existing file in one step, as rename does on
    // Linux; a plain rename would refuse to.
    const bool moved = closed && MoveFileExW(temporary.c_str(), WideFromUtf8(path_).c_str(),
                                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (closed && !moved) error = GetLastError();
    if (!moved) DeleteFileW(temporary.c_str());
    pending_file = nullptr;
    ReleaseSRWLockExclusive(&pending_lock);
    SetInterruptCleanup(nullptr);
    temporary_path_.clear();
    if (!closed) throw ToolError(kExitBadData, Failure("cannot write", name_, error));
    if (!moved) throw ToolError(kExitBadData, Failure("cannot replace", path_, error));
}

}  // namespace quorrel
