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

using Document = TRecordSet;

// The fuzzer's bytes.
struct Input {
    const uint8_t* data;
    std::size_t size;

    // Copies the first bytes into dest, at most n of them.
    std::size_t take(void* dest, std::size_t n) const {
        std::size_t k = size < n ? size : n;
        std::memcpy(dest, data, k);
        return k;
    }
};

// Block bytes straight into the decoders, and text fields without their NUL.
void decodeBlocks(const Input& in, TRadioLink& link) {
    in.take(link.trunkSysImage.bytes, sizeof link.trunkSysImage.bytes);
    in.take(link.convSysImage.bytes, sizeof link.convSysImage.bytes);
    in.take(link.trunkCallImage.bytes, sizeof link.trunkCallImage.bytes);
    in.take(link.convCallImage.bytes, sizeof link.convCallImage.bytes);
    in.take(link.featureImage.bytes, sizeof link.featureImage.bytes);
    const int index = in.size ? in.data[0] % 60 - 5 : 0;  // also indices out of range
    link.decodeTrunkSystem(index);
    link.decodeConvSystem(index);
    link.decodeTrunkCall(index * 2);
    link.decodeConvCall(index * 2);
    link.decodeFeatures();

    char freq[freqTextSize];
    char tone[toneTextSize];
    in.take(freq, sizeof freq);
    in.take(tone, sizeof tone);
    freqValue(freq);
    toneByte(in.size ? in.data[0] & 3 : 1, tone);
}

// The bytes as received text: as it stands and filtered.
void readText(const Input& in, TRadioLink& link) {
    const char* text = reinterpret_cast<const char*>(in.data);
    link.readImageText(text, in.size);
    std::vector<char> filtered(in.size + 1);
    const long n = filterReceivedText(text, in.size, filtered.data());
    if (n >= 0) link.readImageText(filtered.data(), static_cast<std::size_t>(n));
}

// The bytes as an image: well-formed lines around any block bytes, then cut short and changed in case, as
// a radio might send them.
void readImage(const Input& in, Document& doc, TRadioLink& link) {
    std::vector<uint8_t> image(imageEnd - sysImageBase, 0xFF);
    in.take(image.data(), image.size());
    std::string lines(image.size() / hexLineBytes * hexLineLength, 0);
    writeHexLines(lines.data(), sysImageBase, image.data(), static_cast<int>(image.size()));
    if (in.size >= 3) {
        if (in.data[0] & 1)
            for (char& c : lines) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        lines.resize(lines.size() - (in.data[1] << 8 | in.data[2]) % lines.size());
    }
    doc.clear();
    link.readImageText(lines.data(), lines.size());
}

// A document of any bytes, as a document file may hold them, encodes.
void writeDocument(const Input& in, Document& doc) {
    in.take(doc.slots, sizeof doc.slots);
    in.take(doc.systems, sizeof doc.systems);
    in.take(doc.calls, sizeof doc.calls);
    in.take(&doc.features, sizeof doc.features);
    TRadioLink writer(doc.systems, doc.calls, &doc.features, doc.slots, &doc.com, nullptr);
    writer.featureImage = TFeatureImage(doc.features);
    writer.buildImageText();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    setMessageBoxHook([](const char*, ushort) -> ushort { return 10; });
    static Document doc;
    doc.clear();
    TRadioLink link(doc.systems, doc.calls, &doc.features, doc.slots, &doc.com, nullptr);
    const Input in{data, size};
    decodeBlocks(in, link);
    readText(in, link);
    readImage(in, doc, link);
    link.buildImageText();  // whatever was decoded encodes again
    writeDocument(in, doc);
    return 0;
}
