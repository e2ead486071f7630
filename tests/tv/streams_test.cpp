/*
 * Checks the stream format in memory: numbers and strings byte by byte, then whole objects through
 * a small class. written() turns an object into bytes and readBack() builds a new object from
 * them, which needs the class to be registered, because the bytes carry its name. Damaged or cut
 * bytes have to give a null object and a stream that is no longer good.
 */
#include "tv/streams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>

namespace {

// A small streamable class of the test's own: a word, a long and a text.
class TSample : public TStreamable {
public:
    ushort w = 0;
    std::int32_t l = 0;
    char text[8] = {};
    const char* streamableName() const override { return "TSample"; }
    // write and read have to handle the fields in the same order, as the bytes carry no field
    // names.
    void write(opstream& os) override { os.writeWord(w).writeLong(l).writeString(text); }
    void* read(ipstream& is) override {
        w = is.readWord();
        l = is.readLong();
        is.readString(text, sizeof text);
        return this;
    }
    static TStreamable* build() { return new TSample; }
};
// Constructed before main runs, so the name is known by the time a test reads an object.
TStreamableClass registerSample("TSample", &TSample::build);

std::string written(TStreamable* obj) {
    std::ostringstream out;
    opstream os(out);
    os << obj;
    return out.str();
}

std::unique_ptr<TStreamable> readBack(const std::string& bytes, bool* good = nullptr) {
    std::istringstream in(bytes);
    ipstream is(in);
    TStreamable* obj = nullptr;
    is >> obj;
    if (good) *good = is.good();
    return std::unique_ptr<TStreamable>(obj);
}

}  // namespace

TEST(Streams, NumbersAndStringsAreLittleEndianAndLengthPrefixed) {
    std::ostringstream out;
    opstream os(out);
    // -2 becomes FE FF FF FF, Hi becomes a length byte 2 and two letters, and the null string is
    // the single byte FF: 1 + 2 + 4 + 3 + 1 = 11 bytes.
    os.writeByte(0xAB).writeWord(0x1234).writeLong(-2).writeString("Hi").writeString(nullptr);
    EXPECT_EQ(out.str(), std::string("\xAB\x34\x12\xFE\xFF\xFF\xFF\x02Hi\xFF", 11));

    std::istringstream in(out.str());
    ipstream is(in);
    EXPECT_EQ(is.readByte(), 0xAB);
    EXPECT_EQ(is.readWord(), 0x1234);
    EXPECT_EQ(is.readLong(), -2);
    std::unique_ptr<char[]> s(is.readString());
    EXPECT_STREQ(s.get(), "Hi");
    EXPECT_EQ(is.readString(), nullptr);
    EXPECT_TRUE(is.good());
    is.readByte();
    EXPECT_FALSE(is.good());
}

TEST(Streams, ReadStringIntoABufferKeepsWhatFitsAndSkipsTheRest) {
    std::ostringstream out;
    opstream(out).writeString("ABCDEFGHIJ").writeWord(7);
    std::istringstream in(out.str());
    ipstream is(in);
    char buf[5];
    // Filled with x so that a missing terminator would show: 4 letters and the zero fill the
    // buffer, and the other 6 letters are skipped.
    std::memset(buf, 'x', sizeof buf);
    is.readString(buf, sizeof buf);
    EXPECT_STREQ(buf, "ABCD");
    EXPECT_EQ(is.readWord(), 7);  // the stream stays in step
}

TEST(Streams, RegisteredObjectIsWrittenByNameAndReadBack) {
    TSample s;
    // 513 is 0x0201, so swapped bytes would read as 258.
    s.w = 513;
    s.l = -100000;
    std::strcpy(s.text, "450.12");
    std::string bytes = written(&s);
    EXPECT_NE(bytes.find("TSample"), std::string::npos);

    bool good = false;
    auto back = readBack(bytes, &good);
    ASSERT_TRUE(good);
    auto* r = dynamic_cast<TSample*>(back.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->w, 513);
    EXPECT_EQ(r->l, -100000);
    EXPECT_STREQ(r->text, "450.12");

    EXPECT_NE(TStreamableClass::lookup("TSample"), nullptr);
    EXPECT_EQ(TStreamableClass::lookup("TInputField"), nullptr);
    EXPECT_EQ(TStreamableClass::lookup(nullptr), nullptr);
}

TEST(Streams, NullObjectReadsBackAsNull) {
    bool good = false;
    EXPECT_EQ(readBack(written(nullptr), &good), nullptr);
    EXPECT_TRUE(good);
}

TEST(Streams, BadObjectDataGivesNullAndAFailedStream) {
    TSample s;
    std::string good = written(&s);
    std::string unknown = good;
    // The replacement also has 7 letters, so the length before the name stays right and only the
    // name is unknown.
    unknown.replace(unknown.find("TSample"), 7, "TOther!");
    std::string noEnd = good.substr(0, good.size() - 1) + "x";
    const std::string cases[] = {unknown, noEnd, "x", std::string("[\x03TSa", 5)};
    for (const std::string& bytes : cases) {
        bool ok = true;
        EXPECT_EQ(readBack(bytes, &ok), nullptr) << bytes;
        EXPECT_FALSE(ok) << bytes;
    }
    // Every cut of a good object fails cleanly.
    for (std::size_t n = 0; n < good.size(); ++n) {
        bool ok = true;
        EXPECT_EQ(readBack(good.substr(0, n), &ok), nullptr) << n;
        EXPECT_FALSE(ok) << n;
    }
}
