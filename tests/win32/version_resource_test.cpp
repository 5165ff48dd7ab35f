// The version resource as Windows reads it for the file's properties: the
// project's version in both forms, and the names that the dialog lists.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "quorrel_version.h"
#include "tests/win32/fake_host.h"

namespace quorrel_test {
namespace {

// Loads the version block of the module under test once per test and reads it two ways: string
// values by name through Text, and the fixed numeric part through the root query. Both tests check
// against QUORREL_VERSION, so the string and numeric forms must carry the same major.minor.patch.
class VersionResource : public testing::Test {
protected:
    void SetUp() override {
        wchar_t path[MAX_PATH];
        ASSERT_GT(GetModuleFileNameW(Module().handle, path, MAX_PATH), 0u);
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
        ASSERT_GT(size, 0u) << "no version resource";
        // The first call's size fixes the buffer that the second call fills. VerQueryValueW
        // results point into this block.
        block_.resize(size);
        ASSERT_TRUE(GetFileVersionInfoW(path, 0, size, block_.data()));
    }

    std::wstring Text(const wchar_t* name) {
        const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
        void* value = nullptr;
        UINT length = 0;
        // A missing key or an empty value gives an empty string, so a failed lookup shows up as a
        // mismatch.
        if (!VerQueryValueW(block_.data(), key.c_str(), &value, &length) || length == 0) return L"";
        return std::wstring(static_cast<const wchar_t*>(value));
    }

    std::vector<unsigned char> block_;
};

// Widens byte by byte, which holds only for ASCII text such as the version string.
std::wstring Widen(const char* text) { return std::wstring(text, text + std::string(text).size()); }

TEST_F(VersionResource, NamesTheModuleAndItsVersion) {
    const std::wstring version = Widen(QUORREL_VERSION);
    EXPECT_EQ(Text(L"FileVersion"), version);
    EXPECT_EQ(Text(L"ProductVersion"), version);
    EXPECT_EQ(Text(L"ProductName"), L"Quorrel");
    EXPECT_EQ(Text(L"OriginalFilename"), L"Quorrel.vdf");
    EXPECT_NE(Text(L"FileDescription").find(L"VirtualDub"), std::wstring::npos);
    EXPECT_EQ(Text(L"CompanyName"), L"T.K.");
}

TEST_F(VersionResource, FixedPartCarriesTheSameNumbers) {
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block_.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_GE(length, sizeof *fixed);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));
    unsigned major = 0, minor = 0, patch = 0;
    ASSERT_EQ(std::sscanf(QUORREL_VERSION, "%u.%u.%u", &major, &minor, &patch), 3);
    // Major and minor fill the high dword, and patch fills the top half of the low one: 1.2.3
    // gives 0x00010002 and 0x00030000.
    EXPECT_EQ(fixed->dwFileVersionMS, (major << 16) | minor);
    EXPECT_EQ(fixed->dwFileVersionLS, patch << 16);
    EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
}

}  // namespace
}  // namespace quorrel_test
