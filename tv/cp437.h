// The screen cells' character set (code page 437, from the DOS layer) and its ASCII form.
#pragma once

#include "pc/cp437.h"
#include "tv/types.h"

// A plain ASCII stand-in for terminals without UTF-8: box lines as + - |, arrows as < > ^ v.
char cp437ToAscii(uchar c);
