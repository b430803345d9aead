/*
 * Tests FlatJsonReader::read against lobbynet::parseJson on a table of texts, each marked Agrees
 * or LeavesIt. For a LeavesIt text the quick reader must give no value and nlohmann is not asked
 * at all; for an Agrees text both must give a value and lobbynettest::sameJson must hold between
 * them. A second test feeds a twelve-player SessionState sample through the quick reader twice:
 * once for the message and once for the JSON text held in its "data" string.
 */
#include "net/lobbynet/FlatJsonReader.h"
#include "net/lobbynet/SameJson.h"
#include "support/SessionSamples.h"

#include <gtest/gtest.h>

using lobbynet::FlatJsonReader;
using lobbynet::Json;

// Each text is read the quick way and by nlohmann: where the quick reader gives
// a value it must be nlohmann's to the number type; where it cannot be sure it
// must give nothing, so that nlohmann decides.
TEST(FlatJsonReaderTest, AgreesWithNlohmannOrLeavesTheTextToIt)
{
    // Agrees: both readers give a value and the values match. LeavesIt: the quick reader gives
    // nothing; what nlohmann makes of the text is not checked here.
    enum Outcome
    {
        Agrees,
        LeavesIt,
    };
    struct Case
    {
        const char* what;
        std::string text;
        Outcome outcome;
    };
    // The accepted shapes are one flat object, or one array of scalars and flat objects; anything
    // deeper is left, e.g. {"a":{"b":1}}, [[1]] and [{"a":[1]}], as are a top-level scalar, a
    // byte-order mark and bytes after the value.
    const std::vector<Case> cases = {
        {"escapes of one byte", R"({"a":"\/\b\f\n\r\t\"\\x"})", Agrees},
        {"\\u0000 inside a string", R"({"a":"x\u0000y","\u0000":1})", Agrees},
        {"code points of 1 to 3 bytes", R"({"a":"\u0041\u00e9\u20AC\uffff"})", Agrees},
        {"a surrogate pair", R"({"a":"\ud83d\ude00"})", Agrees},
        {"raw UTF-8 of 2 to 4 bytes, U+10FFFF last",
         "{\"a\":\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF\"}", Agrees},
        {"integers at the limits", R"([0,-0,-1,18446744073709551615,-9223372036854775808,9223372036854775807])",
         Agrees},
        {"literals and empties", R"([true,false,null,"",{},{"":""}])", Agrees},
        {"a repeated key keeps its last value", R"([{"k":1,"k":"x"},{"k":true,"j":0,"k":null}])", Agrees},
        {"whitespace everywhere", " \t\r\n[ { \"a\" : true , \"b\"\n:\rfalse } , null ]\r\n ", Agrees},
        {"a high surrogate alone", R"({"a":"\ud800"})", LeavesIt},
        {"a high surrogate before no low one", R"({"a":"\ud800\u0041"})", LeavesIt},
        {"a low surrogate alone", R"({"a":"\udc00"})", LeavesIt},
        {"an unknown escape", R"({"a":"\q"})", LeavesIt},
        {"a short \\u escape", R"({"a":"\u12"})", LeavesIt},
        {"a raw control byte", "{\"a\":\"tab\there\"}", LeavesIt},
        {"an overlong UTF-8 form", "{\"a\":\"\xC0\x80\"}", LeavesIt},
        {"a UTF-8 surrogate", "{\"a\":\"\xED\xA0\x80\"}", LeavesIt},
        {"UTF-8 past U+10FFFF", "{\"a\":\"\xF4\x90\x80\x80\"}", LeavesIt},
        {"a cut UTF-8 sequence", "{\"a\":\"\xE2\x82\"}", LeavesIt},
        {"a number past 64 bits", R"({"a":18446744073709551616})", LeavesIt},
        {"a number below the signed range", R"({"a":-9223372036854775809})", LeavesIt},
        {"a fraction", R"({"a":1.5})", LeavesIt},
        {"an exponent", R"({"a":1e3})", LeavesIt},
        {"a leading zero", R"({"a":01})", LeavesIt},
        {"a nested object", R"({"a":{"b":1}})", LeavesIt},
        {"an array in an array's object", R"([{"a":[1]}])", LeavesIt},
        {"an array in an array", R"([[1]])", LeavesIt},
        {"a byte-order mark", "\xEF\xBB\xBF{\"a\":1}", LeavesIt},
        {"a scalar alone", "7", LeavesIt},
        {"a trailing comma", R"({"a":1,})", LeavesIt},
        {"bytes after the value", R"({"a":1} x)", LeavesIt},
        {"a cut literal", R"({"a":tru})", LeavesIt},
        {"a literal running on", R"({"a":truex})", LeavesIt},
        {"a key that is no string", R"({a:1})", LeavesIt},
        {"an unclosed string", R"({"a":"x)", LeavesIt},
        {"a text cut in an escape", R"({"a":"x\)", LeavesIt},
        {"nothing", "", LeavesIt},
    };
    for(const Case& c : cases)
    {
        // Tags every failure below with the case's label, since one loop runs all cases.
        SCOPED_TRACE(c.what);
        const std::optional<Json> quick = FlatJsonReader::read(c.text);
        // No reference is parsed for these cases, so a text such as "7", which the quick reader
        // leaves, passes whether nlohmann takes it or not.
        if(c.outcome == LeavesIt)
        {
            EXPECT_FALSE(quick.has_value());
            continue;
        }
        const std::optional<Json> reference = lobbynet::parseJson(c.text);
        // ASSERT returns from the whole test, so after the first case with no value the remaining
        // cases are not run.
        ASSERT_TRUE(quick.has_value());
        ASSERT_TRUE(reference.has_value());
        // Both dumps go into the failure message, so a mismatch shows the two readings side by
        // side.
        EXPECT_TRUE(lobbynettest::sameJson(*quick, *reference)) << quick->dump() << " vs " << reference->dump();
    }
}

// Both levels of a full room's SessionState take the quick way: the message and
// the player records inside its "data" text.
TEST(FlatJsonReaderTest, ReadsBothLevelsOfASessionState)
{
    // The sample's argument is the number of player records, which the size check below expects to
    // read back as 12.
    const std::string text = sessionsamples::sessionState(12);
    const std::optional<Json> message = FlatJsonReader::read(text);
    ASSERT_TRUE(message.has_value());
    EXPECT_TRUE(lobbynettest::sameJson(*message, *lobbynet::parseJson(text)));
    // at throws when "data" is missing, and get<std::string> throws when it is not a string;
    // either ends the test with an error.
    const std::string data = message->at("data").get<std::string>();
    const std::optional<Json> records = FlatJsonReader::read(data);
    ASSERT_TRUE(records.has_value());
    ASSERT_EQ(records->size(), 12u);
    EXPECT_TRUE(lobbynettest::sameJson(*records, *lobbynet::parseJson(data)));
}
