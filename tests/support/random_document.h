// Random documents whose every field holds a value the editors accept, for tests that write an
// image and read it back.
#pragma once

#include "radio/codes.h"

#include "tests/support/document.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

// Fills a Document with values drawn from one seeded generator, so the same seed gives the same
// document under the same standard library. fill() makes all its draws through pick(), directly or
// by way of freq(), tone() and name(), except for one shuffle that uses the generator itself. As
// they share that generator, adding, dropping or moving a draw changes every value drawn after it.
// Free systems and calls are skipped and not cleared, so fill() expects a fresh document.
struct RandomDocument {
    std::mt19937 rng;
    explicit RandomDocument(unsigned seed) : rng(seed) {}
    // Both ends are included: pick(0, 3) can give 0, 1, 2 or 3.
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    void freq(char* text) {
        std::memset(text, 0, freqTextSize);
        // About one frequency in four stays empty, as zero bytes from the memset.
        if (pick(0, 3) == 0) return;
        const int32_t v = freqBase + freqStep * pick(0, freqCodeMax);
        char canonical[16];
        // v counts ten-thousandths, so 8060125 would print as "806.0125".
        std::snprintf(canonical, sizeof canonical, "%03d.%04d", v / 10000, v % 10000);
        std::memcpy(text, canonical, freqTextSize);
    }
    void tone(int16_t& mode, char* text) {
        mode = static_cast<int16_t>(pick(0, 3));
        // This mode takes no tone, and text keeps what it held.
        if (mode == toneCsq) return;
        const int row = mode == toneDcs ? pick(firstDcsRow, numTones - 1) : pick(0, numCtcssTones - 1);
        const double t = toneTable[row].tone;
        // Five characters either way: 67 becomes "67.00" and 123 becomes "123.0".
        std::snprintf(text, toneTextSize, t < 100 ? "%.2f" : "%.1f", t);
    }
    void name(char* text) {
        const int n = pick(0, 10);
        // Zero is left out because it would end the name early. No terminator is written, so the
        // bytes after the name must already be zero.
        for (int i = 0; i < n; ++i) text[i] = static_cast<char>(pick(1, 254));
    }

    void fill(Document& doc) {
        std::vector<int> records(numSystems);
        for (int i = 0; i < numSystems; ++i) records[i] = i;
        // A shuffled list gives each position a record of its own, usually with a different index,
        // so mixing up position and record shows.
        std::shuffle(records.begin(), records.end(), rng);
        std::vector<int> trunkPositions;
        for (int p = 0; p < numSystems; ++p) {
            const int16_t type = static_cast<int16_t>(pick(0, 2));
            if (type == sysFree) continue;
            doc.place(p, records[p], type);
            // Positions are kept counted from 1, because 0 in an adjacent entry stands for no
            // system.
            if (type == sysTrunk) trunkPositions.push_back(p + 1);
        }
        // A second pass, since a trunked system may name a neighbour at a later position and the
        // list must be complete first.
        for (int p = 0; p < numSystems; ++p) {
            TSysRecord& s = doc.systems[doc.slots[p].recIndex];
            if (doc.slots[p].type == sysTrunk) {
                TTrunkSysData& t = s.trunk;
                for (auto& r : t.repeater) freq(r.rxFreq), freq(r.txFreq), r.ric = static_cast<int16_t>(pick(0, 1));
                t.area = static_cast<int16_t>(pick(0, 1));
                t.pllStep = static_cast<int16_t>(pick(0, 1));
                // The list cannot be empty here: this system's own position is in it. A system may
                // therefore name itself, or the same neighbour twice.
                for (auto& a : t.adjacent) a = pick(0, 1) ? trunkPositions[pick(0, int(trunkPositions.size()) - 1)] : 0;
                t.txInhibitLow = pick(0, 255);
                t.txInhibitHigh = pick(0, 255);
                t.tacId = pick(0, 255);
                t.tacRepeater = pick(0, 31);
                t.homeRepeater = pick(0, 31);
                t.txDataPolarity = static_cast<int16_t>(pick(0, 1));
                t.bandWidth = static_cast<int16_t>(pick(0, 1));
            } else if (doc.slots[p].type == sysConv) {
                TConvSysData& v = s.conv;
                for (auto& r : v.repeater) freq(r.rxFreq), freq(r.txFreq);
                v.bandWidth = static_cast<int16_t>(pick(0, 1));
                v.pllStep = static_cast<int16_t>(pick(0, 1));
                v.txData = static_cast<int16_t>(pick(0, 1));
            }
        }
        for (TCallRecord& c : doc.calls) {
            c.type = pick(0, 2);
            if (c.type == callFree) continue;
            // Drawn without a look at the slots, so a call may name a free position or a system of
            // the other kind.
            c.sysPos = static_cast<int16_t>(pick(0, 49));
            if (c.type == callTrunk) {
                name(c.trunk.name);
                c.trunk.callType = static_cast<int16_t>(pick(0, 1));
                c.trunk.callOptions = static_cast<int16_t>(pick(0, 7));
                c.trunk.rxId = pick(0, 254);
                c.trunk.txId = pick(0, 254);
                c.trunk.txPower = static_cast<int16_t>(pick(0, 1));
            } else {
                name(c.conv.name);
                c.conv.callOptions = static_cast<int16_t>(pick(0, 3));
                c.conv.callType = static_cast<int16_t>(pick(0, 1));
                c.conv.txPower = static_cast<int16_t>(pick(0, 1));
                tone(c.conv.txCode, c.conv.txTone);
                tone(c.conv.rxCode, c.conv.rxTone);
                c.conv.repeaterNo = static_cast<int16_t>(pick(0, 31));
            }
        }
        TFeatureRecord& f = doc.features;
        // Each of the low 14 bits may be set, and the value stays positive in an int16_t.
        f.featureFlags = static_cast<int16_t>(pick(0, 0x3FFF));
        f.scanDropDelay = static_cast<int16_t>(pick(0, 9));
        f.txDwell = static_cast<int16_t>(pick(0, 9));
        f.voxHangTime = static_cast<int16_t>(pick(0, 2));
        f.directSelect = static_cast<int16_t>(pick(0, 1));
        f.dtmfHangTime = static_cast<int16_t>(pick(0, 5));
        f.sqNarrowOpen = pick(0, 255);
        f.sqNarrowClose = pick(0, 255);
        f.sqWideOpen = pick(0, 255);
        f.sqWideClose = pick(0, 255);
        f.revert = static_cast<int16_t>(pick(0, 2));
        f.dtmfRedial = static_cast<int16_t>(pick(0, 1));
        f.dtmfKeyPadEncode = static_cast<int16_t>(pick(0, 1));
        f.phoneTimeOut = static_cast<int16_t>(pick(0, 6));
        f.dispatchTimeOut = static_cast<int16_t>(pick(0, 5));
        f.keyA = static_cast<int16_t>(pick(0, 7));
        f.keyB = static_cast<int16_t>(pick(0, 7));
        // Neither key call is checked against the calls in use. fullDocument() replaces keyACall
        // with the last used call, but keyBCall stays as drawn.
        f.keyACall = pick(0, 100);
        f.keyBCall = pick(0, 100);
    }
};
