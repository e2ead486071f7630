// Code page 437: the character set of DOS names and texts, and of the screen cells, with its Unicode and
// UTF-8 forms.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The glyph of a cell: 0x00 to 0x1F and 0x7F are the screen's symbols (smileys, arrows, the house).
char32_t cp437ToUnicode(unsigned char c);
// A character typed as Unicode to its cell: 0 for control characters and for those that code page 437
// does not have.
unsigned char unicodeToCp437(char32_t u);
void appendUtf8(std::string& out, char32_t u);

// DOS text, such as a file name, and its UTF-8 form on the host: bytes below 0x80 are ASCII on both sides,
// the upper half of the code page maps to its Unicode characters. Every DOS text has a UTF-8 form; a UTF-8
// text has a DOS form only when it is well-formed UTF-8 of characters that the code page holds (nullopt
// otherwise), and that form converts back to the same bytes.
std::string cp437TextToUtf8(std::string_view dosText);
std::optional<std::string> utf8TextToCp437(std::string_view hostText);
