// Documents and the radio images they make, for the transfer tests and benchmarks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "radio/hex.h"
#include "radio/image.h"
#include "radio/link.h"
#include "tests/support/random_document.h"
#include "tests/sim/radiosim.h"

// A random document with systems and calls of both kinds, whose key A names a call in use.
inline std::unique_ptr<Document> fullDocument(unsigned seed) {
    auto doc = std::make_unique<Document>();
    RandomDocument(seed).fill(*doc);
    doc->features.keyACall = 0;
    for (int c = 0; c < numCalls; ++c)
        if (doc->calls[c].type != callFree) doc->features.keyACall = c + 1;
    return doc;
}

// The image text that a write of the document sends: 401 lines, CR LF.
inline std::string imageOf(Document& doc) {
    auto link = doc.link();
    link->featureImage = TFeatureImage(doc.features);
    return std::string(link->textBuffer, static_cast<std::size_t>(link->buildImageText()));
}

// The radio memory that holds this image text.
inline std::vector<std::uint8_t> memoryOf(const std::string& image) {
    std::vector<std::uint8_t> memory(sim::memorySize, 0xFF);
    for (std::size_t at = 0; at + hexLineLength <= image.size(); at += hexLineLength) {
        const std::size_t address = std::stoul(image.substr(at + 3, 4), nullptr, 16) - sim::memoryStart;
        for (int i = 0; i < hexLineBytes && address + i < memory.size(); ++i)
            memory[address + i] = static_cast<std::uint8_t>(parseHexByte(image.c_str() + at, 9 + 2 * i, 2));
    }
    return memory;
}
