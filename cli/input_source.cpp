/*
 * Reads a whole input into one buffer through the platform's ReadUpTo.
 */
#include "cli/input_source.h"

namespace quorrel {

std::vector<uint8_t> InputSource::ReadAll() {
    std::vector<uint8_t> bytes;
    size_t size = 0;
    for (;;) {
        // The buffer doubles from 64 KiB: 65536, then 131072, then 262144 bytes. A short read ends
        // the loop.
        bytes.resize(size + (size < 65536 ? 65536 : size));
        const size_t wanted = bytes.size() - size;
        const size_t got = ReadUpTo(bytes.data() + size, wanted);
        size += got;
        if (got < wanted) break;
    }
    bytes.resize(size);
    return bytes;
}

}  // namespace quorrel
