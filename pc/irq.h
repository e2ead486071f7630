// Interrupt vectors and the processor's interrupt flag, with x86 semantics.
//
// Interrupts are delivered asynchronously (the BIOS tick, received UART bytes) by the emulated machine:
// a handler runs as an interrupt would, never at the same time as another handler and never while the
// program has interrupts disabled. An interrupt that arrives while they are disabled is delivered by
// `enable` before it returns. Handlers do not nest: inside a handler `disable` and `enable` change
// nothing, and interrupts are on again when it returns.
#pragma once

// An interrupt routine. The table has 256 vectors; vector 8 is the BIOS timer routine (IRQ 0), which
// calls INT 1Ch and then sends the end of interrupt; INT 1Ch starts as an empty routine.
using InterruptHandler = void (*)();

InterruptHandler getvect(int vector);
void setvect(int vector, InterruptHandler handler);

// Clear and set the interrupt flag. They do not nest: one `enable` ends any number of `disable`s.
void disable();
void enable();

namespace pc {

// Halt until an interrupt: returns once an interrupt handler has run since this thread's previous
// waitForInterrupt returned (at once when one already has), so a loop of "check, then wait" never
// misses the interrupt that changed what it checks. With interrupts disabled it returns at once
// (a halted processor with interrupts off would never wake); with every IRQ masked (the tick's
// too) it waits for ever, as the processor would.
void waitForInterrupt();

// Halt until the routine of one vector has run (8: the timer, IRQ 0), the same way: returns once it
// has run since this thread's previous wait on that vector returned. Other interrupts are taken
// meanwhile without waking the thread, so a loop that needs only the tick costs a wake-up per tick.
void waitForInterrupt(int vector);

}  // namespace pc
