// Fuzz target: the help file reader and the wrapping of what it returns, over any bytes.
#include <cstddef>
#include <cstdint>

#include "tv/helpfmt.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::map<std::uint16_t, std::string> topics;
    helpfmt::parse(std::string_view(reinterpret_cast<const char*>(data), size), topics);
    for (auto& [context, text] : topics) helpfmt::wrap(text, 1 + context % 80);
    return 0;
}
