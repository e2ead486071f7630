// The program's own commands. The framework's commands (cmQuit, cmOK, cmNext, ...) stay below 100 in
// tv/types.h; these are shared by the application and the dialogs that end with them or send them.
#pragma once

#include "tv/types.h"

const ushort cmRadioModel = 100;     // Radio menu item (does nothing)
const ushort cmAbout = 204;          // Help, About
const ushort cmRadioFeatures = 205;  // Edit, Radio Features
const ushort cmConvSystem = 206;     // open the conventional system editor; Add System's "Conventional"
const ushort cmTrunkSystem = 208;    // open the trunking system editor; Add System's "Trunking"
const ushort cmConfig = 209;         // File, Config (COM port)
const ushort cmOpenFile = 210;       // File, Open
const ushort cmReadRadio = 211;      // Program, Read
const ushort cmWriteRadio = 212;     // Program, Write
const ushort cmEditCall = 214;       // trunking system editor: open the call editor
const ushort cmPrintTo = 215;        // File, Print to
const ushort cmAddSystem = 216;      // open Add System; the system editors' "AddSystem" buttons
const ushort cmEditSystem = 217;     // Edit, Edit System
const ushort cmSaveFileAs = 220;     // File, Save as
const ushort cmDeleteSystem = 221;   // the system editors' "Delete" buttons
const ushort cmAddNewCall = 222;     // call editors
const ushort cmDeleteCall = 223;     // call editors
const ushort cmChannelCalls = 224;   // + i (0..19): the "Calls" buttons of the conventional system editor
