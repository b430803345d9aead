// The quick reader of session datagrams against nlohmann: whatever the bytes, a
// value the quick reader gives is the very value nlohmann gives (number types
// and float bits included). The strings of an accepted value are checked the
// same way, as a SessionState's player records are read from its "data" text.
#include "FuzzTarget.h"

#include "net/lobbynet/FlatJsonReader.h"
#include "net/lobbynet/SameJson.h"
#include "support/SessionSamples.h"

namespace
{
    using lobbynet::Json;

    void check(const std::string& text, int levels)
    {
        const std::optional<Json> quick = lobbynet::FlatJsonReader::read(text);
        if(!quick)
            return;
        const std::optional<Json> reference = lobbynet::parseJson(text);
        if(!reference || !lobbynettest::sameJson(*quick, *reference))
            __builtin_trap();
        if(levels == 0)
            return;
        for(const Json& element : *quick)
        {
            if(element.is_string())
                check(element.get<std::string>(), levels - 1);
            else if(element.is_object())
            {
                for(const Json& member : element)
                {
                    if(member.is_string())
                        check(member.get<std::string>(), levels - 1);
                }
            }
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    check(std::string(reinterpret_cast<const char*>(data), size), 2);
    return 0;
}

std::vector<std::string> kwFuzzSeeds()
{
    std::vector<std::string> seeds = {
        sessionsamples::sessionState(12),
        sessionsamples::sessionState(1),
        // Escapes, code points and surrogates, good and lone.
        R"({"a":"\u0000x","b":"\ud83d\ude00","c":"\u00e9\u20AC\uffff","d":"\/\b\f\n\r\t\"\\"})",
        R"({"a":"\ud800"})",
        R"({"a":"\udc00x"})",
        R"({"a":"\ud800\u0041"})",
        R"({"a":"\ud800\n"})",
        R"({"a":"\q","b":"\u12G4","c":"\u12"})",
        // Raw UTF-8, well-formed and not (overlong, surrogate, past U+10FFFF, cut).
        "{\"a\":\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF\"}",
        "{\"a\":\"\xC0\x80\",\"b\":\"\xED\xA0\x80\",\"c\":\"\xF4\x90\x80\x80\"}",
        "{\"a\":\"\xE0\x9F\xBF\",\"b\":\"\xF0\x8F\xBF\xBF\",\"c\":\"\xE2\x82\"}",
        "{\"a\":\"tab\there\"}",
        // Numbers at the limits of nlohmann's integer types, and floats.
        R"([0,-0,1,-1,18446744073709551615,-9223372036854775808,9223372036854775807])",
        R"({"a":18446744073709551616})",
        R"({"a":-9223372036854775809})",
        R"({"a":1.5,"b":-0.0,"c":1e3,"d":1E-3,"e":-0.5e+2})",
        R"({"a":1e400})",
        R"({"a":01})",
        R"({"a":-})",
        R"({"a":1.})",
        R"({"a":.5})",
        // Nesting past the flat shapes, and repeated keys.
        R"({"a":{"b":1}})",
        R"([[1],{"a":[2]}])",
        std::string(200, '[') + std::string(200, ']'),
        R"({"a":1,"a":"x","b":true,"b":null})",
        R"([{"k":1,"k":2},{}])",
        // Whitespace everywhere, literals, empties, trailing bytes, a byte-order mark.
        " \t\r\n[ { \"a\" : true , \"b\"\n:\rfalse } , null , \"s\" ]\r\n ",
        R"({"a":tru})",
        R"({"a":truex})",
        R"({"a":nul,"b":fals})",
        "{}",
        "[]",
        R"({"":""})",
        R"({"a":1},)",
        R"({"a":1,})",
        R"([1,])",
        R"({a:1})",
        "\xEF\xBB\xBF{\"a\":1}",
        "\xEF\xBB{\"a\":1}",
        "",
        "7",
    };
    return seeds;
}
