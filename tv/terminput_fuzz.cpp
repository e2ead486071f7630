// Any bytes from the terminal, split anywhere and at any times: the parser never reads outside its input
// and every event it gives is well formed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <algorithm>

#include "tv/terminput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TTermInput in({{"\x1b[25~", kbF3}});
    long now = 0;
    std::size_t i = 0;
    while (i < size) {
        // The first byte of each chunk gives its length and the time that passes before it.
        std::size_t n = data[i] % 16 + 1;
        now += data[i] >> 4;
        i++;
        n = std::min(n, size - i);
        in.feed(std::string_view(reinterpret_cast<const char*>(data + i), n), now);
        i += n;
        TEvent e;
        while (in.next(e, now)) {
            if (e.what != evKeyDown && !(e.what & evMouse)) std::abort();
            if ((e.what & evMouse) && (e.mouse.where.x < 0 || e.mouse.where.y < 0)) std::abort();
        }
    }
    TEvent e;
    int guard = 0;
    while (in.next(e, now + 1000) && ++guard < 100000) {
    }
    return 0;
}
