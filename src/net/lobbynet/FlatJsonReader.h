// A quick reader of the flat JSON shapes the session host sends (an object of
// strings, integers, booleans and nulls; an array of such objects), for
// SessionDatagram, which reads one per datagram at network rate.
// It gives exactly the value nlohmann::json would, or nothing, and then the
// caller parses with nlohmann: anything else, a number with a fraction or an
// exponent, or any doubt. Linear in the text, no recursion, never throws.
#pragma once

#include "net/lobbynet/JsonValues.h"

#include <memory>
#include <optional>
#include <string>

namespace lobbynet
{
    class FlatJsonReader
    {
    public:
        // The value of text when it has one of the flat shapes, nothing otherwise
        // (whether or not it is JSON at all).
        static std::optional<Json> read(const std::string& text);

    private:
        FlatJsonReader(const char* begin, const char* end);

        template <typename ReadItem> bool readList(char close, ReadItem readItem);
        bool readObject(Json& out);
        bool readArray(Json& out);
        bool readScalar(Json& out);
        bool readString(std::string& out);
        // Each decodes at mPos into out: where its writing ends, or null when
        // the text is not what nlohmann would take.
        char* readUnicodeEscape(char* out);
        char* readUtf8(char* out);
        bool readHex4(unsigned& out);
        bool readInteger(Json& out);
        bool readLiteral(const char* literal, size_t length);
        void skipWhitespace();
        bool atByte(char c) const { return mPos < mEnd && *mPos == c; }

        const char* mPos;
        const char* mEnd;
        // Where a string is decoded before it is made (see the constructor).
        std::unique_ptr<char[]> mScratch;
    };
}
