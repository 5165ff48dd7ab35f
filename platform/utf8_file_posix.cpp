/*
 * On POSIX the UTF-8 name goes to fopen unchanged, and errno text comes from strerror.
 */
#include "platform/utf8_file.h"

#include <cstring>

namespace quorrel {

std::FILE* OpenUtf8File(const std::string& path, const char* mode) {
    return std::fopen(path.c_str(), mode);
}

std::string ErrnoText(int error) { return std::strerror(error); }

}  // namespace quorrel
