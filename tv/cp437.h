// Code page 437, the character set of the screen cells, and its Unicode and ASCII forms.
#pragma once

#include <string>

#include "tv/types.h"

char32_t cp437ToUnicode(uchar c);
void appendUtf8(std::string& out, char32_t u);
// A plain ASCII stand-in for terminals without UTF-8: box lines as + - |, arrows as < > ^ v.
char cp437ToAscii(uchar c);
