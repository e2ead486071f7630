// The help file format, shared by the help compiler (which writes it) and THelpFile (which reads it).
//
// All numbers are little-endian.
//   offset 0   8 bytes   "QVRHELP" and 0x1A
//   offset 8   uint16    format version (1)
//   offset 10  uint16    number of topics n
//   offset 12  n x 10    index: uint16 help context, uint32 offset of the text, uint32 length of the text
//   then       the topic texts, each at the offset its index entry names
//
// A topic text is lines separated by '\n'. Its first line is the topic's title. A line that begins with a
// blank is shown as it stands; any other non-empty line is a paragraph, wrapped to the window's width.
//
// The reader takes the file as untrusted: every offset and length is checked against the file's size, an
// entry that points outside the file is dropped, the first entry of a context wins, and every byte that is
// not printable ASCII (other than '\n') is shown as '?'.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace helpfmt {

inline constexpr char magic[8] = {'Q', 'V', 'R', 'H', 'E', 'L', 'P', '\x1A'};
inline constexpr std::uint16_t version = 1;
inline constexpr std::size_t headerSize = 12;
inline constexpr std::size_t entrySize = 10;
inline constexpr std::size_t maxFileSize = 4u << 20;  // larger files are not help files of ours

struct Topic {
    std::uint16_t context = 0;
    std::string text;
};

// The bytes of a help file holding these topics.
std::string build(const std::vector<Topic>& topics);

// The topics of a help file, by help context. False when the bytes are not a help file of this format
// (bad magic or version, or an index that does not fit the file); topics then stays empty.
bool parse(std::string_view bytes, std::map<std::uint16_t, std::string>& topics);

// The lines of a topic text as shown in a window `width` columns wide: paragraphs wrapped at blanks
// (a word longer than the width is cut), lines that begin with a blank cut at the width.
std::vector<std::string> wrap(std::string_view text, int width);

}  // namespace helpfmt
