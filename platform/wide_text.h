// UTF-8 and UTF-16 text on Windows: every name the tool handles is UTF-8
// inside and UTF-16 at the Windows API.
#pragma once

#include <string>

namespace quorrel {

// Invalid UTF-8 turns into U+FFFD; the calls then fail on the name.
std::wstring WideFromUtf8(const std::string& text);
std::string Utf8FromWide(const wchar_t* text);

// The text of a Windows error code, in the words the Linux tool uses for
// the common ones (a missing file, a refused one, a full disk).
std::string WindowsErrorText(unsigned long code);

}  // namespace quorrel
