// Message boxes: a centred modal box with a title and buttons picked by an option word.
#pragma once

#include <cstdint>
#include <functional>

using ushort = std::uint16_t;

// Title (low byte).
const ushort mfWarning = 0x0000;
const ushort mfError = 0x0001;
const ushort mfInformation = 0x0002;
const ushort mfConfirmation = 0x0003;
// Buttons.
const ushort mfYesButton = 0x0100;
const ushort mfNoButton = 0x0200;
const ushort mfOKButton = 0x0400;
const ushort mfCancelButton = 0x0800;
// The No button is the default one and has the focus (else the first button is).
const ushort mfDefaultNo = 0x1000;
const ushort mfYesNoCancel = mfYesButton | mfNoButton | mfCancelButton;
const ushort mfOKCancel = mfOKButton | mfCancelButton;

// Shows `text` (wrapped, never taken as a format) and returns the command of the button pressed:
// cmOK, cmCancel, cmYes or cmNo (Esc gives cmCancel).
ushort messageBox(const char* text, ushort options);

// Tests: while a hook is set, messageBox calls it instead of showing a box and returns its answer.
using MessageBoxHook = std::function<ushort(const char* text, ushort options)>;
void setMessageBoxHook(MessageBoxHook hook);
