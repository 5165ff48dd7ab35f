#include "platform/utf8_file.h"

#include <cerrno>
#include <cstring>

#include "platform/wide_text.h"

namespace quorrel {

std::FILE* OpenUtf8File(const std::string& path, const char* mode) {
    return _wfopen(WideFromUtf8(path).c_str(), WideFromUtf8(mode).c_str());
}

// glibc's words for the errors that messages mostly carry, so that they
// read as on Linux; msvcrt words some of them otherwise.
std::string ErrnoText(int error) {
    switch (error) {
        case ENOENT: return "No such file or directory";
        case EACCES: return "Permission denied";
        case ENOSPC: return "No space left on device";
        case EPIPE: return "Broken pipe";
        case ENOMEM: return "Cannot allocate memory";
        case EISDIR: return "Is a directory";
    }
    return std::strerror(error);
}

}  // namespace quorrel
