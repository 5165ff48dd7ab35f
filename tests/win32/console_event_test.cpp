// quorrel.exe's console handler, called as Windows calls it: from a thread
// of its own while a run writes OUT's temporary file. Wine gives no way to
// send these events to a program (GenerateConsoleCtrlEvent fails on its
// consoles), so each case runs this program again as a child that writes
// through the tool's own output and then calls the handler. Ctrl-C itself
// also reaches quorrel.exe end to end, through wine from SIGINT, in the
// native tool tests.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "cli/interrupt.h"
#include "cli/interrupt_win32.h"
#include "cli/output_sink.h"

namespace quorrel {
namespace {

std::vector<std::wstring> Entries(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

std::string ReadText(const std::wstring& path) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "";
    char buffer[4096];
    DWORD got = 0;
    ReadFile(file, buffer, sizeof buffer, &got, nullptr);
    CloseHandle(file);
    return std::string(buffer, got);
}

// The child: a run's output in the making, written on this thread while
// the handler gets `type` on another. Returns only if the handler did not
// end the process.
int InterruptedChild(DWORD type, const std::string& out) {
    ExitCleanlyOnInterrupt();
    OutputSink sink(out);
    const std::vector<uint8_t> bytes(4096, 7);
    sink.Write(bytes.data(), bytes.size());
    static DWORD event;
    event = type;
    CloseHandle(CreateThread(nullptr, 0, [](void*) -> DWORD { return OnConsoleEvent(event); }, nullptr, 0, nullptr));
    for (int i = 0; i < 100000; ++i) sink.Write(bytes.data(), bytes.size());
    return 1;
}

TEST(ConsoleEvent, RemovesTheTemporaryFileKeepsTheOldOutputAndSaysSo) {
    const struct {
        DWORD type;
        DWORD exit_code;
        const char* message;
    } cases[] = {
        {CTRL_C_EVENT, 130, "quorrel: interrupted (Ctrl-C)\n"},
        {CTRL_BREAK_EVENT, 149, "quorrel: interrupted (Ctrl-Break)\n"},
        {CTRL_CLOSE_EVENT, 129, "quorrel: interrupted (console closed)\n"},
        {CTRL_LOGOFF_EVENT, 143, "quorrel: interrupted (logoff)\n"},
        {CTRL_SHUTDOWN_EVENT, 143, "quorrel: interrupted (shutdown)\n"},
    };
    wchar_t self[MAX_PATH], base[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    GetTempPathW(MAX_PATH, base);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const std::wstring folder =
            std::wstring(base) + L"quorrel-event-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(c.type);
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
        const std::wstring out = folder + L"\\out.raw";
        const HANDLE old = CreateFileW(out.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        DWORD put = 0;
        WriteFile(old, "old", 3, &put, nullptr);
        CloseHandle(old);

        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        const HANDLE err = CreateFileW((folder + L"\\err").c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                       CREATE_NEW, 0, nullptr);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = err;
        startup.hStdError = err;
        std::wstring command = L"\"" + std::wstring(self) + L"\" --child=" + std::to_wstring(c.type) + L" \"" + out + L"\"";
        PROCESS_INFORMATION child{};
        ASSERT_TRUE(CreateProcessW(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &child));
        CloseHandle(err);
        EXPECT_EQ(WaitForSingleObject(child.hProcess, 120000), WAIT_OBJECT_0);
        DWORD exit_code = 0;
        GetExitCodeProcess(child.hProcess, &exit_code);
        CloseHandle(child.hProcess);
        CloseHandle(child.hThread);

        EXPECT_EQ(exit_code, c.exit_code);
        EXPECT_EQ(ReadText(folder + L"\\err"), c.message);
        EXPECT_EQ(ReadText(out), "old");
        EXPECT_EQ(Entries(folder).size(), 2u) << "only out.raw and err";
        for (const std::wstring& name : Entries(folder)) DeleteFileW((folder + L"\\" + name).c_str());
        RemoveDirectoryW(folder.c_str());
    }
}

}  // namespace
}  // namespace quorrel

int main(int argc, char** argv) {
    if (argc == 3 && std::strncmp(argv[1], "--child=", 8) == 0) {
        // The path is ASCII here: the test makes it under the temporary folder.
        return quorrel::InterruptedChild(std::strtoul(argv[1] + 8, nullptr, 10), argv[2]);
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
