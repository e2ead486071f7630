// A document of the radio tests: the arrays a TRadioLink points at.
#pragma once

#include "app/records.h"
#include "radio/link.h"

#include <memory>

struct Document : TRecordSet {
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
