// Files named by UTF-8 text, as the tool takes every name. On Windows the
// names go through the wide-character file functions, so that any name a
// user can make works, whatever the ANSI code page.
#pragma once

#include <cstdio>
#include <string>

namespace quorrel {

// std::fopen by a UTF-8 name. Sets errno on failure, as fopen does.
std::FILE* OpenUtf8File(const std::string& path, const char* mode);

// The text of an errno value, the same on every platform for the common
// ones, so that messages read alike.
std::string ErrnoText(int error);

}  // namespace quorrel
