/*
 * Turns topics into the bytes of a help file and back, and breaks a topic's text into screen
 * lines. build and parse go through matching little-endian helpers, so what one writes the other
 * can read. cleanText runs on the parse side only, so the texts parse hands out hold just
 * printable ASCII and '\n'. wrap keeps no state and works on any text and width.
 */
#include "tv/helpfmt.h"

#include <cstring>

namespace helpfmt {

namespace {

void putWord(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void putLong(std::string& out, std::uint32_t v) {
    putWord(out, v & 0xFFFF);
    putWord(out, v >> 16);
}

// Both bytes must exist, so callers check the size first. The casts keep a byte such as 0x80 from
// being sign-extended; the bytes 0x34 0x12 give 0x1234.
std::uint32_t getWord(std::string_view b, std::size_t at) {
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}

std::uint32_t getLong(std::string_view b, std::size_t at) { return getWord(b, at) | getWord(b, at + 2) << 16; }

// Printable ASCII and line ends pass; everything else (control bytes, NULs, bytes above 0x7E) shows as '?'.
std::string cleanText(std::string_view raw) {
    std::string s(raw);
    // Where char is signed, bytes from 0x80 up are negative and c < 0x20 catches them; where it is
    // unsigned, c > 0x7E does.
    for (char& c : s)
        if (c != '\n' && (c < 0x20 || c > 0x7E)) c = '?';
    return s;
}

}  // namespace

std::string build(const std::vector<Topic>& topics) {
    std::string out(magic, sizeof magic);
    putWord(out, version);
    putWord(out, static_cast<std::uint32_t>(topics.size()));
    // The texts follow the index in the order of its entries: two topics of 5 and 7 bytes get the
    // offsets 32 and 37.
    std::size_t offset = headerSize + entrySize * topics.size();
    for (const Topic& t : topics) {
        putWord(out, t.context);
        putLong(out, static_cast<std::uint32_t>(offset));
        putLong(out, static_cast<std::uint32_t>(t.text.size()));
        offset += t.text.size();
    }
    for (const Topic& t : topics) out += t.text;
    return out;
}

bool parse(std::string_view bytes, std::map<std::uint16_t, std::string>& topics) {
    topics.clear();
    if (bytes.size() < headerSize || bytes.size() > maxFileSize) return false;
    if (std::memcmp(bytes.data(), magic, sizeof magic) != 0 || getWord(bytes, 8) != version) return false;
    std::size_t count = getWord(bytes, 10);
    if (headerSize + count * entrySize > bytes.size()) return false;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t at = headerSize + i * entrySize;
        auto context = static_cast<std::uint16_t>(getWord(bytes, at));
        std::size_t offset = getLong(bytes, at + 2);
        std::size_t length = getLong(bytes, at + 6);
        // The length is compared with what is left after offset, because offset + length could
        // wrap where size_t has 32 bits.
        if (offset > bytes.size() || length > bytes.size() - offset) continue;  // points outside the file
        topics.emplace(context, cleanText(bytes.substr(offset, length)));
    }
    return true;
}

std::vector<std::string> wrap(std::string_view text, int width) {
    std::vector<std::string> lines;
    // With a width of 0 the loop that cuts long words would never shorten the word and never end.
    if (width < 1) width = 1;
    auto w = static_cast<std::size_t>(width);
    std::size_t start = 0;
    // The <= gives an empty text one empty line, and a text that ends in '\n' an empty last line.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (line.empty() || line[0] == ' ') {
            lines.emplace_back(line.substr(0, w));
        } else {
            // Fill each output line with as many words as fit.
            std::string cur;
            std::size_t pos = 0;
            while (pos < line.size()) {
                while (pos < line.size() && line[pos] == ' ') ++pos;
                if (pos >= line.size()) break;
                std::size_t wordEnd = line.find(' ', pos);
                if (wordEnd == std::string_view::npos) wordEnd = line.size();
                std::string_view word = line.substr(pos, wordEnd - pos);
                pos = wordEnd;
                while (word.size() > w) {  // longer than the window: cut into pieces
                    if (!cur.empty()) lines.push_back(std::move(cur)), cur.clear();
                    lines.emplace_back(word.substr(0, w));
                    word.remove_prefix(w);
                }
                if (word.empty()) continue;
                // The 1 is the blank between two words: at width 10, "hello" and "world" need 11
                // columns, so "world" starts a new line.
                if (!cur.empty() && cur.size() + 1 + word.size() > w) lines.push_back(std::move(cur)), cur.clear();
                if (!cur.empty()) cur += ' ';
                cur += word;
            }
            lines.push_back(std::move(cur));
        }
        if (end == text.size()) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace helpfmt
