// Fuzz target: any document file, then any sequence of system order operations, then the report.
// Input: one head byte (low 6 bits: the number of operation bytes that follow; bit 7: the rest also
// overlays the call records, bit 6: the system records, so that short inputs reach them), the
// operation bytes, then the document file's bytes.
#include "app/document.h"
#include "tv/msgbox.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool hooked = (setMessageBoxHook([](const char*, ushort) { return ushort(10); }), true);
    (void)hooked;
    if (size == 0) return 0;
    const uint8_t head = data[0];
    const size_t numOps = std::min<size_t>(head & 0x3F, size - 1);
    const uint8_t* ops = data + 1;
    const uint8_t* body = ops + numOps;
    const size_t bodySize = size - 1 - numOps;

    TDocument doc;
    doc.loadBytes(body, bodySize);
    if (head & 0x80) std::memcpy(doc.calls, body, std::min(bodySize, numCalls * sizeof(TCallRecord)));
    if (head & 0x40) std::memcpy(doc.systems, body, std::min(bodySize, numSystems * sizeof(TSysRecord)));

    for (size_t i = 0; i < numOps; ++i) {
        const int arg = ops[i] >> 3;
        switch (ops[i] & 7) {
        case 0: doc.insertTrunkSystem(); break;
        case 1: doc.insertConvSystem(); break;
        case 2: doc.nextSystem(); break;
        case 3: doc.prevSystem(); break;
        case 4: doc.deleteTrunkSystem(); break;
        case 5: doc.deleteConvSystem(); break;
        case 6: doc.currentSystem = int16_t(arg * 2 - 4); break;  // -4 to 58: also outside the table
        case 7: *doc.insertAfter = int16_t(arg % 3); break;
        }
    }
    volatile size_t sink = doc.reportText().size() + doc.documentFolder().size() + doc.documentBytes().size();
    (void)sink;
    return 0;
}
