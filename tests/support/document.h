// A document of the radio tests: the arrays a TRadioLink points at, and a record of message boxes.
#pragma once

#include "app/records.h"
#include "radio/link.h"
#include "tv/msgbox.h"

#include <memory>
#include <string>
#include <vector>

struct Document {
    TSysRecord systems[numSystems];
    TSysSlot slots[numSystems];
    TCallRecord calls[numCalls];
    TFeatureRecord features;
    TComSetting com;

    std::unique_ptr<TRadioLink> link() {
        return std::make_unique<TRadioLink>(systems, calls, &features, slots, &com, nullptr);
    }
    // Puts system record `rec` at position `pos` with the given type.
    TSysRecord& place(int pos, int rec, int16_t type) {
        slots[pos].recIndex = static_cast<int16_t>(rec);
        slots[pos].type = type;
        systems[rec].type = type;
        return systems[rec];
    }
};

// Answers every message box with OK and keeps its text and option word.
struct BoxRecorder {
    struct Box {
        std::string text;
        ushort options;
    };
    std::vector<Box> boxes;
    BoxRecorder() {
        setMessageBoxHook([this](const char* text, ushort options) -> ushort {
            boxes.push_back({text, options});
            return 10;  // cmOK
        });
    }
    ~BoxRecorder() { setMessageBoxHook(nullptr); }
};
