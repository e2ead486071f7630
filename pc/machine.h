// Inside the PC layer: the emulated machine (interrupt controller, UARTs, BIOS tick, interrupt
// delivery) runs a thread of its own, started on first use.
#pragma once

namespace pc::detail {

// Makes the machine look at its devices and the clock again (new input, a changed clock rate).
void wakeMachine();

}  // namespace pc::detail
