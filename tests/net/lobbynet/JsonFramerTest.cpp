/*
 * Tests JsonFramer, which is fed a byte stream in chunks by append and hands out each whole JSON
 * value, or bare word, by next. The helper frame appends one chunk at a time and calls next until
 * it returns something other than Value or Overflow, collecting values and counting overflows. The
 * cap set at construction bounds how many bytes one value may take. An over-long value is dropped
 * as an Overflow and the stream goes on after it. The last test checks that handed-out bytes do
 * not stay in the buffer.
 */
#include "net/lobbynet/JsonFramer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using lobbynet::JsonFramer;

namespace
{
    // Every value the framer hands out after the chunks arrive one by one, and
    // whether the last call ran out (NeedMore) or overflowed.
    struct Framed
    {
        // Values come out in stream order, each exactly as its bytes were, without the blanks
        // around it.
        std::vector<std::string> values;
        int overflows = 0;
    };

    // The default cap, 1 << 20 = 1048576 bytes, is far above every case, so only the cap tests see
    // Overflow.
    Framed frame(const std::vector<std::string>& chunks, size_t cap = 1 << 20)
    {
        JsonFramer framer(cap);
        Framed out;
        for(const std::string& chunk : chunks)
        {
            framer.append(chunk);
            std::string value;
            // One append can finish several values ("two objects in one read"), so next is called
            // until it stops giving Value or Overflow; any other result waits for the next chunk.
            for(;;)
            {
                const JsonFramer::Result result = framer.next(value);
                if(result == JsonFramer::Result::Value)
                    out.values.push_back(value);
                else if(result == JsonFramer::Result::Overflow)
                    ++out.overflows;
                else
                    break;
            }
        }
        return out;
    }
}

TEST(JsonFramerTest, CutsTheStreamIntoWholeValues)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> chunks;
        std::vector<std::string> values;
    };
    // Brackets and quotes inside strings, including \" and an escape split across two reads, must
    // not end or open a value. A bare word ends at '{' or a line break, and a stray '}' comes out
    // as a value on its own.
    const std::vector<Case> cases = {
        {"one object", {R"({"a":1})"}, {R"({"a":1})"}},
        {"two objects in one read", {R"({"a":1}{"b":2})"}, {R"({"a":1})", R"({"b":2})"}},
        {"blanks between and around", {" \r\n{\"a\":1}\n [1,2] \t"}, {R"({"a":1})", "[1,2]"}},
        {"one object in three reads", {R"({"a":)", R"("x}y",)", R"("b":[{}]})"}, {R"({"a":"x}y","b":[{}]})"}},
        {"brackets and escaped quotes inside strings", {R"({"a":"{[\"]}\\"})"}, {R"({"a":"{[\"]}\\"})"}},
        {"an escape split over reads", {R"({"a":"\)", R"("}"})"}, {R"({"a":"\"}"})"}},
        {"an array of rooms", {R"([{"name":"r"},{"name":"s"}])"}, {R"([{"name":"r"},{"name":"s"}])"}},
        {"a bare reply alone", {"ROOM"}, {"ROOM"}},
        {"a bare word before an object", {R"(FULL{"a":1})"}, {"FULL", R"({"a":1})"}},
        {"a bare word ended by a line break", {"FULL\n"}, {"FULL"}},
        {"a stray closer is a value of its own", {R"(}{"a":1})"}, {"}", R"({"a":1})"}},
        {"nothing but blanks", {"  \n"}, {}},
    };
    for(const Case& c : cases)
        EXPECT_EQ(frame(c.chunks).values, c.values) << c.what;
}

TEST(JsonFramerTest, AValueSplitAtEveryByteComesOutWhole)
{
    // The "data" string holds an escaped "}" that sits inside a string, so a framer that counted
    // braces while ignoring strings and escapes would cut the value there.
    const std::string text = R"({"jsonClass":"FrontendMessage$Message","data":"{\"x\":\"}\"}"})";
    std::vector<std::string> bytes;
    for(char c : text)
        bytes.emplace_back(1, c);
    // The last chunk is the whole text at once, so exactly two values are expected: one built byte
    // by byte, one in a single read.
    bytes.push_back(text);   // and a second one right behind it
    const Framed framed = frame(bytes);
    ASSERT_EQ(framed.values.size(), 2u);
    EXPECT_EQ(framed.values[0], text);
    EXPECT_EQ(framed.values[1], text);
}

TEST(JsonFramerTest, AnUnfinishedValuePastTheCapIsDroppedAndTheStreamGoesOn)
{
    // With a cap of 16 the 22 unfinished bytes are already too many, so next gives Overflow and
    // empty() shows they were dropped.
    JsonFramer framer(16);
    std::string value;
    framer.append(R"({"a":"0123456789abcdef)");   // 22 bytes, unfinished
    EXPECT_EQ(framer.next(value), JsonFramer::Result::Overflow);
    EXPECT_TRUE(framer.empty());
    framer.append(R"({"b":2})");
    EXPECT_EQ(framer.next(value), JsonFramer::Result::Value);
    EXPECT_EQ(value, R"({"b":2})");

    // A whole value larger than the cap is refused as well.
    framer.append(R"({"c":"0123456789abcdef"}{"d":4})");
    // {"c":"0123456789abcdef"} is 24 bytes, over the cap of 16, and is refused although complete;
    // the 7-byte {"d":4} behind it still comes out.
    EXPECT_EQ(framer.next(value), JsonFramer::Result::Overflow);
    EXPECT_EQ(framer.next(value), JsonFramer::Result::Value);
    EXPECT_EQ(value, R"({"d":4})");
}

TEST(JsonFramerTest, ALongStreamDoesNotKeepWhatWasHandedOut)
{
    JsonFramer framer(1024);
    std::string value;
    // 10000 values of 7 to 10 bytes add up to about 88 KB; after each is taken by next,
    // bufferedBytes must stay under 64, so taken bytes are released.
    for(int i = 0; i < 10000; ++i)
    {
        framer.append(R"({"n":)" + std::to_string(i) + "}");
        ASSERT_EQ(framer.next(value), JsonFramer::Result::Value);
    }
    EXPECT_LT(framer.bufferedBytes(), 64u);
}
