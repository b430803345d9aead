#include "net/lobbynet/FlatJson.h"
#include "net/lobbynet/SameJson.h"
#include "support/SessionSamples.h"

#include <gtest/gtest.h>

using lobbynet::FlatJson;
using lobbynet::Json;

// Each text is read the quick way and by nlohmann: where the quick reading gives
// a value it must be nlohmann's to the number type and the float bits; where it
// cannot be sure it gives nothing, and nlohmann decides (taking the text or
// refusing it), so a reader built on both yields what nlohmann alone would.
TEST(FlatJsonTest, AgreesWithNlohmannOrLeavesTheTextToIt)
{
    enum Outcome
    {
        Agrees,
        LeftAndTaken,     // nlohmann takes what the quick reading leaves
        LeftAndRefused,   // both refuse it
    };
    struct Case
    {
        const char* what;
        std::string text;
        Outcome outcome;
    };
    const std::vector<Case> cases = {
        // Strings: escapes, code points, UTF-8.
        {"escapes of one byte", R"({"a":"\/\b\f\n\r\t\"\\x"})", Agrees},
        {"\\u0000 inside a string and a key", R"({"a":"x\u0000y","\u0000":1})", Agrees},
        {"code points of 1 to 3 bytes", R"({"a":"\u0041\u00e9\u20AC\uffff"})", Agrees},
        {"a surrogate pair", R"({"a":"\ud83d\ude00"})", Agrees},
        {"raw UTF-8 of 2 to 4 bytes, U+10FFFF last",
         "{\"a\":\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF\"}", Agrees},
        {"keys written with escapes", R"({"\u006a\u0073onClass":"x","\"":1})", Agrees},
        {"a high surrogate alone", R"({"a":"\ud800"})", LeftAndRefused},
        {"a high surrogate before no low one", R"({"a":"\ud800\u0041"})", LeftAndRefused},
        {"a low surrogate alone", R"({"a":"\udc00"})", LeftAndRefused},
        {"an unknown escape", R"({"a":"\q"})", LeftAndRefused},
        {"a short \\u escape", R"({"a":"\u12"})", LeftAndRefused},
        {"a raw control byte", "{\"a\":\"tab\there\"}", LeftAndRefused},
        {"a raw zero byte in a string", std::string("{\"a\":\"x\0y\"}", 11), LeftAndRefused},
        {"an overlong UTF-8 form", "{\"a\":\"\xC0\x80\"}", LeftAndRefused},
        {"a UTF-8 surrogate", "{\"a\":\"\xED\xA0\x80\"}", LeftAndRefused},
        {"UTF-8 past U+10FFFF", "{\"a\":\"\xF4\x90\x80\x80\"}", LeftAndRefused},
        {"a cut UTF-8 sequence", "{\"a\":\"\xE2\x82\"}", LeftAndRefused},
        {"bad UTF-8 in a key", "{\"\xFF\":1}", LeftAndRefused},
        {"an unclosed string", R"({"a":"x)", LeftAndRefused},
        {"a text cut in an escape", R"({"a":"x\)", LeftAndRefused},
        // Numbers: typed as nlohmann types them, floats to the bit.
        {"integers at the limits", R"([0,-0,-1,18446744073709551615,-9223372036854775808,9223372036854775807])",
         Agrees},
        {"fractions and exponents", R"([1.5,-0.0,1E2,1e-3,-0.5e+2,0.1,1234.5678,3.4028234663852886e38])", Agrees},
        // simdjson 3.0.1 reads some of these wrongly (0, or far off), so floats
        // of more than 19 digits are left to nlohmann; up to 19 it reads them.
        {"floats of 19 digits",
         R"([5.050000011920928955,-0.001234567890123456,1234567890123456789e-5,9.99999999999999999e-310])",
         Agrees},
        {"floats of more than 19 digits",
         R"([-1.000000000000000055511151231257827,123456789012345678.9,1.2345678901234567890e5])", LeftAndTaken},
        {"a float of more than 19 digits, most of them leading zeros", R"([0.031499996786871337890625])",
         LeftAndTaken},
        {"floats at the bottom of the range",
         R"([2.2250738585072011e-308,4.9e-324,2.4703282292062328e-324,1e-400,-1e-400])", Agrees},
        {"a number past 64 bits", R"({"a":18446744073709551616})", LeftAndTaken},
        {"a number below the signed range", R"({"a":-9223372036854775809})", LeftAndTaken},
        {"a whole number of 40 digits", R"([1234567890123456789012345678901234567890])", LeftAndTaken},
        {"a number past the doubles", R"({"a":1e400})", LeftAndRefused},
        {"a leading zero", R"({"a":01})", LeftAndRefused},
        {"a leading plus", R"({"a":+1})", LeftAndRefused},
        {"a point without digits", R"([1.,.5])", LeftAndRefused},
        {"an exponent without digits", R"([1e])", LeftAndRefused},
        {"a sign alone", R"([-])", LeftAndRefused},
        {"words for numbers", R"([NaN,Infinity])", LeftAndRefused},
        // Literals and the shapes around them.
        {"literals and empties", R"([true,false,null,"",{},{"":""}])", Agrees},
        {"a repeated key keeps its last value", R"([{"k":1,"k":"x"},{"k":true,"j":0,"k":null}])", Agrees},
        {"whitespace everywhere", " \t\r\n[ { \"a\" : true , \"b\"\n:\rfalse } , null ]\r\n ", Agrees},
        {"a form feed, no JSON blank", "[1,\f2]", LeftAndRefused},
        {"a cut literal", R"({"a":tru})", LeftAndRefused},
        {"a literal running on", R"({"a":truex})", LeftAndRefused},
        {"null running on", R"([nulll])", LeftAndRefused},
        {"a nested object", R"({"a":{"b":1}})", LeftAndTaken},
        {"an array in an array's object", R"([{"a":[1]}])", LeftAndTaken},
        {"an array in an array", R"([[1]])", LeftAndTaken},
        {"nesting past simdjson's depth", std::string(2000, '[') + std::string(2000, ']'), LeftAndTaken},
        {"a byte-order mark", "\xEF\xBB\xBF{\"a\":1}", LeftAndTaken},
        {"half a byte-order mark", "\xEF\xBB{\"a\":1}", LeftAndRefused},
        {"a scalar alone", "7", LeftAndTaken},
        {"a text alone", R"("x")", LeftAndTaken},
        {"a trailing comma", R"({"a":1,})", LeftAndRefused},
        {"a trailing comma in an array", R"([1,])", LeftAndRefused},
        {"a comma too many", R"([1,,2])", LeftAndRefused},
        {"a missing comma", R"({"a":1 "b":2})", LeftAndRefused},
        {"a missing colon", R"({"a" 1})", LeftAndRefused},
        {"a missing value", R"({"a":})", LeftAndRefused},
        {"a key that is no string", R"({a:1})", LeftAndRefused},
        {"brackets that do not pair", R"([1})", LeftAndRefused},
        {"an unclosed object", R"({"a":1)", LeftAndRefused},
        {"an unclosed array", R"([{"a":1})", LeftAndRefused},
        {"bytes after the value", R"({"a":1} x)", LeftAndRefused},
        {"a second value", R"({"a":1}{})", LeftAndRefused},
        // nlohmann ends the text at a zero byte, whatever follows it.
        {"a zero byte and more after the value", std::string("{\"a\":1}\0 x}", 11), LeftAndTaken},
        {"a text longer than a datagram", "[\"" + std::string(70000, 'x') + "\"]", LeftAndTaken},
        {"nothing", "", LeftAndRefused},
        {"blanks alone", " \n", LeftAndRefused},
    };
    for(const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::optional<Json> quick = FlatJson::read(c.text);
        const std::optional<Json> reference = lobbynet::parseJson(c.text);
        EXPECT_EQ(quick.has_value(), c.outcome == Agrees);
        EXPECT_EQ(reference.has_value(), c.outcome != LeftAndRefused);
        if(quick && reference)
        {
            EXPECT_TRUE(lobbynettest::sameJson(*quick, *reference)) << quick->dump() << " vs " << reference->dump();
        }
    }
}

// Both levels of a full room's SessionState take the quick way: the message and
// the player records inside its "data" text; and a reading may follow another.
TEST(FlatJsonTest, ReadsBothLevelsOfASessionState)
{
    const std::string text = sessionsamples::sessionState(12);
    const std::optional<Json> message = FlatJson::read(text);
    ASSERT_TRUE(message.has_value());
    EXPECT_TRUE(lobbynettest::sameJson(*message, *lobbynet::parseJson(text)));
    const std::string data = message->at("data").get<std::string>();
    const std::optional<Json> records = FlatJson::read(data);
    ASSERT_TRUE(records.has_value());
    ASSERT_EQ(records->size(), 12u);
    EXPECT_TRUE(lobbynettest::sameJson(*records, *lobbynet::parseJson(data)));
    EXPECT_TRUE(lobbynettest::sameJson(*FlatJson::read(text), *message)) << "the same text read again";
}

// A walk started from inside another one's event would spoil the first: it
// gives nothing (the caller asks nlohmann) and the outer walk goes on.
TEST(FlatJsonTest, AWalkInsideAWalkLeavesTheTextToNlohmann)
{
    class Nesting : public lobbynet::FlatJsonEvents
    {
    public:
        std::optional<Json> inner = Json();
        size_t members = 0;
        void beginObject() override {}
        void member(std::string_view, const lobbynet::FlatScalar&) override
        {
            ++members;
            inner = FlatJson::read(R"({"b":2})");
        }
        void endObject() override {}
        void beginArray() override {}
        void element(const lobbynet::FlatScalar&) override {}
        void endArray() override {}
    } nesting;
    EXPECT_TRUE(FlatJson::walk(R"({"a":1,"c":3})", nesting));
    EXPECT_EQ(nesting.members, 2u);
    EXPECT_FALSE(nesting.inner.has_value());
    EXPECT_TRUE(FlatJson::read(R"({"b":2})").has_value()) << "and once it is over, walks go on";
}
