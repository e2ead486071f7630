// The check that the system editors run on a repeater's frequency text.
#pragma once

// The refusal text for a repeater frequency text (a 9-byte field), or null when it passes:
// - a text that begins with a blank, a NUL or "0" counts as not entered and passes, unless checkUnentered;
// - its value (whole MHz for a text shorter than 5 characters) must lie in 445.0000 to 512.0000 MHz;
// - it must be a frequency that the radio keeps exactly and that the PLL step (bit 0 of pllStep: 0 = 10 kHz,
//   1 = 12.5 kHz) can tune: a multiple of 12.5 kHz, and with the 10 kHz step also of 10 kHz (so 50 kHz).
// The text itself is not changed.
const char* repeaterFreqError(const char* text, int pllStep, bool transmit, bool checkUnentered = false);

// Shows the refusal text in an error box; true when the text passes.
bool checkRepeaterFreq(const char* text, int pllStep, bool transmit, bool checkUnentered = false);
