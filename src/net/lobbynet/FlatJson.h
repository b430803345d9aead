// The quick reading of the flat JSON shapes that come at network rate (an
// object of scalars; an array of scalars and such objects): session datagrams,
// their player records and the game's car state packets. simdjson reads them;
// whatever it leaves, or is not sure to read exactly as nlohmann-json would, is
// left to the caller, who then parses with nlohmann. Never throws; a text no
// longer than a datagram allocates nothing once one of its size has been read.
#pragma once

#include "net/lobbynet/JsonValues.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lobbynet
{
    // Which reading a caller asks for: the quick one (with nlohmann behind it)
    // or nlohmann alone, the reference the quick one is held against in the
    // tests, the fuzz targets and the benchmarks.
    enum class JsonReading
    {
        Quick,
        Nlohmann,
    };

    // One scalar as nlohmann would type it: a whole number without a sign is
    // Unsigned, with one ("-0" too) Integer; a fraction or an exponent is Float.
    struct FlatScalar
    {
        enum class Type
        {
            Null,
            Boolean,
            String,
            Unsigned,
            Integer,
            Float,
        };
        Type type = Type::Null;
        bool boolean = false;
        uint64_t unsignedValue = 0;
        int64_t integer = 0;
        double floating = 0.0;
        // Valid only during the call that hands the scalar over.
        std::string_view text;
    };

    // What a walk meets, in the text's order; every key and scalar is handed
    // over decoded and checked. A repeated key is handed over each time.
    class FlatJsonEvents
    {
    public:
        virtual ~FlatJsonEvents() = default;
        virtual void beginObject() = 0;
        virtual void member(std::string_view key, const FlatScalar& value) = 0;
        virtual void endObject() = 0;
        virtual void beginArray() = 0;
        // A scalar element of the array (an object element comes as an object).
        virtual void element(const FlatScalar& value) = 0;
        virtual void endArray() = 0;
    };

    class FlatJson
    {
    public:
        // Walks text when it is one flat value and nothing else: true when every
        // event was handed over and the text is JSON that nlohmann takes with
        // these very values. False otherwise, whether or not it is JSON at all,
        // possibly after some events: the caller drops what it got and asks
        // nlohmann. A walk must not start another one from inside an event.
        static bool walk(const std::string& text, FlatJsonEvents& events);

        // The value of text when it has one of the flat shapes, nothing otherwise.
        static std::optional<Json> read(const std::string& text);
    };
}
