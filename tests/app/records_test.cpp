/*
 * Pins down the values that new system, call and feature records start with, and checks that
 * clear() brings a call record back to them. The system record is checked both by field and as a
 * byte image, so a default that moves to another offset fails just like one that changes. Each
 * test builds its own records and depends on no other test.
 */
#include "app/records.h"

#include <gtest/gtest.h>

TEST(Records, FreshSystemHasItsDefaults) {
    TSysRecord r;
    EXPECT_EQ(r.trunk.pllStep, 1);
    EXPECT_EQ(r.conv.pllStep, 1);
    EXPECT_EQ(r.trunk.bandWidth, 1);
    EXPECT_EQ(r.conv.bandWidth, 1);
    EXPECT_EQ(r.trunk.txDataPolarity, 1);
    EXPECT_EQ(r.conv.txData, 1);
    EXPECT_EQ(r.trunk.tacRepeater, 1);
    EXPECT_EQ(r.trunk.homeRepeater, 1);
    EXPECT_EQ(r.type, 0);
    // Everything else is zero: compare with a hand-made image of the defaults.
    unsigned char expected[sizeof r] = {};
    // Stores the low byte first: put16(402, 1) writes 1 at byte 402 and 0 at byte 403. In a
    // four-byte field the upper half stays zero from the initialiser.
    auto put16 = [&](std::size_t at, int v) { expected[at] = v & 0xFF; expected[at + 1] = v >> 8; };
    put16(402, 1);   // trunk.pllStep
    put16(432, 1);   // trunk.tacRepeater (low half)
    put16(436, 1);   // trunk.homeRepeater (low half)
    put16(440, 1);   // trunk.txDataPolarity
    put16(442, 1);   // trunk.bandWidth
    put16(804, 1);   // conv.bandWidth
    put16(806, 1);   // conv.pllStep
    put16(808, 1);   // conv.txData
    EXPECT_EQ(std::memcmp(&r, expected, sizeof r), 0);
}

// Packed fields may lie at odd addresses: the values are compared (+), not references to them.
TEST(Records, FreshCallAndFeaturesHaveTheirDefaults) {
    TCallRecord c;
    EXPECT_EQ(+c.trunk.callType, 1);
    EXPECT_EQ(+c.trunk.txPower, 1);
    EXPECT_EQ(+c.conv.callType, 1);
    EXPECT_EQ(+c.conv.txPower, 1);
    EXPECT_EQ(+c.sysPos, 100);
    EXPECT_EQ(+c.type, 0);
    EXPECT_EQ(c.trunk.name[0], 0);
    EXPECT_EQ(c.conv.name[0], 0);
    EXPECT_EQ(c.repTxFreq[0], 0);

    TFeatureRecord f;
    EXPECT_EQ(+f.scanDropDelay, 2);
    EXPECT_EQ(+f.voxHangTime, 1);
    EXPECT_EQ(+f.dtmfHangTime, 1);
    EXPECT_EQ(+f.sqNarrowOpen, 12);
    EXPECT_EQ(+f.sqNarrowClose, 50);
    EXPECT_EQ(+f.sqWideOpen, 47);
    EXPECT_EQ(+f.sqWideClose, 109);
    EXPECT_EQ(+f.featureFlags, 0);
    EXPECT_EQ(+f.keyACall, 0);
}

TEST(Records, ClearPutsAChangedRecordBack) {
    TCallRecord c;
    // With a non-zero pattern in every byte, a compared field that clear() skips still holds 0x5A
    // and fails below.
    std::memset(static_cast<void*>(&c), 0x5A, sizeof c);
    c.clear();
    TCallRecord fresh;
    EXPECT_EQ(+c.sysPos, +fresh.sysPos);
    EXPECT_EQ(std::memcmp(&c.trunk, &fresh.trunk, sizeof c.trunk), 0);
    EXPECT_EQ(std::memcmp(&c.conv, &fresh.conv, sizeof c.conv), 0);
    EXPECT_EQ(c.repTxFreq[0], 0);
    EXPECT_EQ(c.repRxFreq[0], 0);
    EXPECT_EQ(+c.type, 0);
}
