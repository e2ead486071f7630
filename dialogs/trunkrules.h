// The rules of the trunking editors' valid, on the data the editors' controls hold. Each gives the message
// of the first rule that the data breaks, or null when all pass; the editors show it in an error box.
#pragma once

#include "app/records.h"

// The system: the repeater frequencies, then the TX inhibit range, the TAC ID and repeater, the home
// repeater and the order of the adjacent systems.
const char* trunkSysError(const TTrunkSysData& d);

// The call: the name rule for Phone calls, then the Rx ID.
const char* trunkCallError(const TTrunkCallData& d);
