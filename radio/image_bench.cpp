// Encoding a full document into the image text and decoding that text back.
#include "radio/codes.h"
#include "radio/link.h"
#include "tv/msgbox.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

// 25 trunking and 25 conventional systems with all repeaters set, 100 calls, key calls.
struct FullDocument {
    // A link keeps raw pointers into these vectors, so the document must outlive it and none of
    // them may be resized meanwhile.
    std::vector<TSysRecord> systems = std::vector<TSysRecord>(numSystems);
    std::vector<TSysSlot> slots = std::vector<TSysSlot>(numSystems);
    std::vector<TCallRecord> calls = std::vector<TCallRecord>(numCalls);
    TFeatureRecord features;
    TComSetting com;

    FullDocument() {
        for (int p = 0; p < numSystems; ++p) {
            const int16_t type = p % 2 ? sysConv : sysTrunk;
            // Records lie in reverse order of position: position 0 uses record 49, so the encoder
            // has to follow recIndex instead of p.
            slots[p].recIndex = static_cast<int16_t>(numSystems - 1 - p);
            slots[p].type = type;
            TSysRecord& s = systems[numSystems - 1 - p];
            s.type = type;
            for (int r = 0; r < numRepeaters; ++r) {
                char* tx = type == sysTrunk ? s.trunk.repeater[r].txFreq : s.conv.repeater[r].txFreq;
                char* rx = type == sysTrunk ? s.trunk.repeater[r].rxFreq : s.conv.repeater[r].rxFreq;
                std::snprintf(tx, freqTextSize, "%03d.%04d", 450 + r, 125 * (p % 80));
                std::snprintf(rx, freqTextSize, "%03d.%04d", 455 + r, 125 * (p % 80));
                s.trunk.repeater[r].ric = r & 1;
            }
            // Trunking systems sit at even p. Counted from 1, entries 1 and 3 are p = 0 and p = 2,
            // and the first system gets 3 so that it does not name itself.
            if (type == sysTrunk) s.trunk.adjacent[0] = p == 0 ? 3 : 1;
        }
        for (int c = 0; c < numCalls; ++c) {
            TCallRecord& call = calls[c];
            // Two calls share a position, and the type follows the same parity as the slots: call
            // 5 gets position 2 and is trunking, call 6 gets position 3 and is conventional.
            call.sysPos = static_cast<int16_t>(c / 2);
            call.type = call.sysPos % 2 ? callConv : callTrunk;
            std::snprintf(call.trunk.name, sizeof call.trunk.name, "UNIT %d", c);
            std::snprintf(call.conv.name, sizeof call.conv.name, "CH %d", c);
            call.trunk.rxId = call.trunk.txId = c + 1;
            call.conv.repeaterNo = static_cast<int16_t>(1 + c % numRepeaters);
            call.conv.txCode = toneDcs;
            std::snprintf(call.conv.txTone, toneTextSize, "754");
            call.conv.rxCode = toneCtcss;
            std::snprintf(call.conv.rxTone, toneTextSize, "67.00");
        }
        // Call numbers start at 1, so this names calls[0], which is in use, and the link's
        // constructor leaves keyCallMissing at 0.
        features.keyACall = 1;
    }
};

void BM_EncodeImage(benchmark::State& state) {
    setMessageBoxHook([](const char*, ushort) -> ushort { return 10; });
    FullDocument doc;
    // Built before the timed loop, so allocating the buffer is not measured; each pass rewrites
    // that buffer from its start.
    TRadioLink link(doc.systems.data(), doc.calls.data(), &doc.features, doc.slots.data(), &doc.com, nullptr);
    for (auto _ : state) benchmark::DoNotOptimize(link.buildImageText());
}
BENCHMARK(BM_EncodeImage)->Unit(benchmark::kMicrosecond);

void BM_DecodeImage(benchmark::State& state) {
    setMessageBoxHook([](const char*, ushort) -> ushort { return 10; });
    FullDocument doc;
    TRadioLink writer(doc.systems.data(), doc.calls.data(), &doc.features, doc.slots.data(), &doc.com, nullptr);
    const int length = writer.buildImageText();
    FullDocument target;
    TRadioLink reader(target.systems.data(), target.calls.data(), &target.features, target.slots.data(),
                      &target.com, nullptr);
    // The timed part includes clearing the target as well as decoding.
    for (auto _ : state) {
        // A read starts from a cleared document.
        clearRecords(target.systems.data(), target.slots.data(), target.calls.data(), target.features);
        // The text needs no filtering: it begins at the first record, and the CR after a checksum
        // is not looked at.
        benchmark::DoNotOptimize(reader.readImageText(writer.textBuffer, length));
    }
}
BENCHMARK(BM_DecodeImage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
