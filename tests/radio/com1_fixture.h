// The serial port driver on COM 1 with an in-memory line behind it, the emulated clock sped up.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "pc/clock.h"
#include "pc/irq.h"
#include "pc/ports.h"
#include "pc/serialdev.h"
#include "radio/link.h"
#include "radio/serial.h"

// Halts between interrupts until `done` holds; false when it does not within `limit` (host time).
template <class F>
bool waitUntil(F done, std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        pc::waitForInterrupt();
    }
    return true;
}

class Com1Test : public ::testing::Test {
protected:
    void SetUp() override {
        pc::setClockRate(10);
        pc::attachWire(1, wire);
        ASSERT_EQ(comPort.reset(), 1);
    }
    void TearDown() override {
        pc::setPortTrace({});
        if (opened)
            comPort.close();
        pc::attachWire(1, nullptr);
        pc::setClockRate(1);
    }
    void open() {
        comPort.open(0x3F8, 4, 9600, 8, 0, 1);
        opened = true;
    }
    // Sends bytes from the far end and waits until the ring holds `count` bytes.
    void receive(std::string_view bytes, unsigned count) {
        wire->inject(bytes);
        ASSERT_TRUE(waitUntil([&] { return comPort.rxCount == count; })) << "rxCount " << comPort.rxCount;
    }

    std::shared_ptr<pc::LoopbackWire> wire = std::make_shared<pc::LoopbackWire>("/dev/ttyS0");
    bool opened = false;
};
