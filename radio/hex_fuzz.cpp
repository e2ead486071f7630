// Fuzz target: the received-text filter, the line reader and every block decoder on any bytes, and the
// image builder on any document bytes.
#include "radio/codes.h"
#include "radio/hex.h"
#include "radio/link.h"
#include "tv/msgbox.h"

#include <cstddef>
#include <cstdint>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Document {
    TSysRecord systems[numSystems];
    TSysSlot slots[numSystems];
    TCallRecord calls[numCalls];
    TFeatureRecord features;
    TComSetting com;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    setMessageBoxHook([](const char*, ushort) -> ushort { return 10; });
    static Document doc;
    for (auto& s : doc.systems) s.clear();
    for (auto& s : doc.slots) s.clear();
    for (auto& c : doc.calls) c.clear();
    doc.features.clear();
    TRadioLink link(doc.systems, doc.calls, &doc.features, doc.slots, &doc.com, nullptr);

    // Block bytes straight into the decoders.
    auto take = [&](uint8_t* dest, std::size_t n) {
        std::size_t k = size < n ? size : n;
        std::memcpy(dest, data, k);
        return k;
    };
    take(link.trunkSysImage.bytes, sizeof link.trunkSysImage.bytes);
    take(link.convSysImage.bytes, sizeof link.convSysImage.bytes);
    take(link.trunkCallImage.bytes, sizeof link.trunkCallImage.bytes);
    take(link.convCallImage.bytes, sizeof link.convCallImage.bytes);
    take(link.featureImage.bytes, sizeof link.featureImage.bytes);
    const int index = size ? data[0] % 60 - 5 : 0;  // also indices out of range
    link.decodeTrunkSystem(index);
    link.decodeConvSystem(index);
    link.decodeTrunkCall(index * 2);
    link.decodeConvCall(index * 2);
    link.decodeFeatures();

    // Text fields without their NUL.
    char freq[freqTextSize];
    char tone[toneTextSize];
    take(reinterpret_cast<uint8_t*>(freq), sizeof freq);
    take(reinterpret_cast<uint8_t*>(tone), sizeof tone);
    freqValue(freq);
    toneByte(size ? data[0] & 3 : 1, tone);

    // The bytes as received text: as it stands and filtered.
    const char* text = reinterpret_cast<const char*>(data);
    link.readImageText(text, size);
    std::vector<char> filtered(size + 1);
    const long n = filterReceivedText(text, size, filtered.data());
    if (n >= 0) link.readImageText(filtered.data(), static_cast<std::size_t>(n));

    // The bytes as an image: well-formed lines around any block bytes, then cut short and
    // changed in case, as a radio might send them.
    std::vector<uint8_t> image(imageEnd - sysImageBase, 0xFF);
    std::memcpy(image.data(), data, size < image.size() ? size : image.size());
    std::string lines(image.size() / hexLineBytes * hexLineLength, 0);
    writeHexLines(lines.data(), sysImageBase, image.data(), static_cast<int>(image.size()));
    if (size >= 3) {
        if (data[0] & 1)
            for (char& c : lines) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        lines.resize(lines.size() - (data[1] << 8 | data[2]) % lines.size());
    }
    for (auto& s : doc.systems) s.clear();
    for (auto& s : doc.slots) s.clear();
    for (auto& c : doc.calls) c.clear();
    doc.features.clear();
    link.readImageText(lines.data(), lines.size());

    // Whatever was decoded encodes again.
    link.buildImageText();

    // And so does a document of any bytes, as a document file may hold them.
    take(reinterpret_cast<uint8_t*>(doc.slots), sizeof doc.slots);
    take(reinterpret_cast<uint8_t*>(doc.systems), sizeof doc.systems);
    take(reinterpret_cast<uint8_t*>(doc.calls), sizeof doc.calls);
    take(reinterpret_cast<uint8_t*>(&doc.features), sizeof doc.features);
    TRadioLink writer(doc.systems, doc.calls, &doc.features, doc.slots, &doc.com, nullptr);
    writer.featureImage = TFeatureImage(doc.features);
    writer.buildImageText();
    return 0;
}
