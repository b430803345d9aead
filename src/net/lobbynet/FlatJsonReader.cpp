#include "net/lobbynet/FlatJsonReader.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>

namespace lobbynet
{
    namespace
    {
        // Bytes that stand for themselves inside a JSON string: printable ASCII
        // but the quote and the backslash. Everything else needs a look.
        constexpr std::array<bool, 256> plainTable()
        {
            std::array<bool, 256> table{};
            for(unsigned c = 0x20; c < 0x80; ++c)
                table[c] = c != '"' && c != '\\';
            return table;
        }
        constexpr std::array<bool, 256> Plain = plainTable();

        constexpr uint64_t Ones = 0x0101010101010101ull;
        constexpr uint64_t Highs = 0x8080808080808080ull;

        // Eight bytes in memory order as a number whose lowest byte comes first.
        uint64_t textOrder(uint64_t word)
        {
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
            return __builtin_bswap64(word);
#else
            return word;
#endif
        }

        // The high bit of every byte of word that needs a look (a quote, a
        // backslash, a control byte, a non-ASCII byte). Bytes after the first
        // such byte may be marked wrongly (borrows), so only the lowest mark is
        // used: the bytes before it are plain for sure.
        uint64_t needingLook(uint64_t word)
        {
            const auto zeroBytes = [](uint64_t v) { return (v - Ones) & ~v & Highs; };
            const uint64_t control = (word - Ones * 0x20) & ~word & Highs;
            return zeroBytes(word ^ (Ones * '"')) | zeroBytes(word ^ (Ones * '\\')) | control | (word & Highs);
        }

        // What the byte after a backslash stands for; 0 when it is no escape of
        // one byte ("\u" has its own reading).
        constexpr std::array<char, 256> escapeTable()
        {
            std::array<char, 256> table{};
            table['"'] = '"';
            table['\\'] = '\\';
            table['/'] = '/';
            table['b'] = '\b';
            table['f'] = '\f';
            table['n'] = '\n';
            table['r'] = '\r';
            table['t'] = '\t';
            return table;
        }
        constexpr std::array<char, 256> Escaped = escapeTable();

        char* putUtf8(char* out, unsigned codepoint)
        {
            if(codepoint < 0x80)
                *out++ = static_cast<char>(codepoint);
            else if(codepoint < 0x800)
            {
                *out++ = static_cast<char>(0xC0 | (codepoint >> 6));
                *out++ = static_cast<char>(0x80 | (codepoint & 0x3F));
            }
            else if(codepoint < 0x10000)
            {
                *out++ = static_cast<char>(0xE0 | (codepoint >> 12));
                *out++ = static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F));
                *out++ = static_cast<char>(0x80 | (codepoint & 0x3F));
            }
            else
            {
                *out++ = static_cast<char>(0xF0 | (codepoint >> 18));
                *out++ = static_cast<char>(0x80 | ((codepoint >> 12) & 0x3F));
                *out++ = static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F));
                *out++ = static_cast<char>(0x80 | (codepoint & 0x3F));
            }
            return out;
        }
    }

    // No string decodes longer than its escaped text, so a scratch buffer of the
    // whole text's size holds any of them, and the words the string reader
    // stores ahead (only while eight bytes of text are left) as well.
    FlatJsonReader::FlatJsonReader(const char* begin, const char* end)
        : mPos(begin), mEnd(end), mScratch(new char[static_cast<size_t>(end - begin)])
    {
    }

    std::optional<Json> FlatJsonReader::read(const std::string& text)
    {
        FlatJsonReader reader(text.data(), text.data() + text.size());
        Json value;
        // A leading byte-order mark, which nlohmann skips, is left to it too.
        reader.skipWhitespace();
        if(reader.atByte('{'))
        {
            if(!reader.readObject(value))
                return std::nullopt;
        }
        else if(reader.atByte('['))
        {
            if(!reader.readArray(value))
                return std::nullopt;
        }
        else
            return std::nullopt;
        reader.skipWhitespace();
        if(reader.mPos != reader.mEnd)
            return std::nullopt;
        return value;
    }

    void FlatJsonReader::skipWhitespace()
    {
        while(mPos < mEnd && (*mPos == ' ' || *mPos == '\t' || *mPos == '\n' || *mPos == '\r'))
            ++mPos;
    }

    // The members of an object or the elements of an array, up to close:
    // readItem reads one at mPos.
    template <typename ReadItem> bool FlatJsonReader::readList(char close, ReadItem readItem)
    {
        ++mPos;
        skipWhitespace();
        if(atByte(close))
        {
            ++mPos;
            return true;
        }
        for(;;)
        {
            if(!readItem())
                return false;
            skipWhitespace();
            if(atByte(close))
            {
                ++mPos;
                return true;
            }
            if(!atByte(','))
                return false;
            ++mPos;
            skipWhitespace();
        }
    }

    // Values inside it are scalars: a nested object or array is left to nlohmann.
    bool FlatJsonReader::readObject(Json& out)
    {
        out = Json::object();
        auto& members = out.get_ref<Json::object_t&>();
        std::string key;
        return readList('}', [&] {
            if(!atByte('"') || !readString(key))
                return false;
            skipWhitespace();
            if(!atByte(':'))
                return false;
            ++mPos;
            skipWhitespace();
            Json value;
            if(!readScalar(value))
                return false;
            // A repeated key keeps its last value, as nlohmann's own parser does.
            // Peers write keys sorted (a std::map dumped), so the end is the
            // hint that saves the search.
            members.insert_or_assign(members.end(), std::move(key), std::move(value));
            return true;
        });
    }

    // Elements are scalars or flat objects: two levels at most, so no recursion.
    bool FlatJsonReader::readArray(Json& out)
    {
        out = Json::array();
        return readList(']', [&] {
            Json element;
            if(atByte('{') ? !readObject(element) : !readScalar(element))
                return false;
            out.push_back(std::move(element));
            return true;
        });
    }

    bool FlatJsonReader::readScalar(Json& out)
    {
        if(mPos == mEnd)
            return false;
        switch(*mPos)
        {
        case '"':
        {
            std::string text;
            if(!readString(text))
                return false;
            out = std::move(text);
            return true;
        }
        case 't':
            out = true;
            return readLiteral("true", 4);
        case 'f':
            out = false;
            return readLiteral("false", 5);
        case 'n':
            out = nullptr;
            return readLiteral("null", 4);
        default:
            return readInteger(out);
        }
    }

    bool FlatJsonReader::readLiteral(const char* literal, size_t length)
    {
        if(static_cast<size_t>(mEnd - mPos) < length || std::memcmp(mPos, literal, length) != 0)
            return false;
        mPos += length;
        return true;
    }

    // Most of a session datagram is string bytes escaped twice over, with an
    // escape every few bytes: words of eight bytes are copied whole and cut at
    // the first byte needing a look, the one-byte escapes are decoded right
    // here, and the string is made once at the end. Local cursors stay in
    // registers; mPos is brought up to date around the rarer readings.
    bool FlatJsonReader::readString(std::string& out)
    {
        const char* in = mPos + 1;
        const char* const end = mEnd;
        char* const scratch = mScratch.get();
        char* written = scratch;
        for(;;)
        {
            if(end - in >= 8)
            {
                uint64_t word = 0;
                std::memcpy(&word, in, 8);
                std::memcpy(written, &word, 8);
                const uint64_t look = needingLook(textOrder(word));
                if(look == 0)
                {
                    in += 8;
                    written += 8;
                    continue;
                }
                const int plain = __builtin_ctzll(look) / 8;
                in += plain;
                written += plain;
            }
            else
            {
                while(in < end && Plain[static_cast<unsigned char>(*in)])
                    *written++ = *in++;
                if(in == end)
                    return false;
            }
            const unsigned char c = static_cast<unsigned char>(*in);
            if(c == '"')
            {
                mPos = in + 1;
                out.assign(scratch, static_cast<size_t>(written - scratch));
                return true;
            }
            if(c == '\\')
            {
                if(end - in < 2)
                    return false;
                const unsigned char escaped = static_cast<unsigned char>(in[1]);
                const char decoded = Escaped[escaped];
                if(decoded != 0)
                {
                    *written++ = decoded;
                    in += 2;
                    // Escapes come in runs (a quote escaped twice over is three
                    // bytes of them): the next one is taken without a search.
                    while(end - in >= 2 && in[0] == '\\' && Escaped[static_cast<unsigned char>(in[1])] != 0)
                    {
                        *written++ = Escaped[static_cast<unsigned char>(in[1])];
                        in += 2;
                    }
                    continue;
                }
                if(escaped != 'u')
                    return false;
                mPos = in + 2;
                written = readUnicodeEscape(written);
            }
            else if(c >= 0x80)
            {
                mPos = in;
                written = readUtf8(written);
            }
            else
                return false; // a control byte, which JSON wants escaped
            if(written == nullptr)
                return false;
            in = mPos;
        }
    }

    // After "\u": a code point, or a high surrogate with its low one in a second
    // escape. A lone surrogate is refused, as nlohmann refuses it.
    char* FlatJsonReader::readUnicodeEscape(char* out)
    {
        unsigned codepoint = 0;
        if(!readHex4(codepoint))
            return nullptr;
        if(codepoint >= 0xDC00 && codepoint <= 0xDFFF)
            return nullptr;
        if(codepoint >= 0xD800 && codepoint <= 0xDBFF)
        {
            unsigned low = 0;
            if(mEnd - mPos < 2 || mPos[0] != '\\' || mPos[1] != 'u')
                return nullptr;
            mPos += 2;
            if(!readHex4(low) || low < 0xDC00 || low > 0xDFFF)
                return nullptr;
            codepoint = 0x10000 + ((codepoint - 0xD800) << 10) + (low - 0xDC00);
        }
        return putUtf8(out, codepoint);
    }

    bool FlatJsonReader::readHex4(unsigned& out)
    {
        if(mEnd - mPos < 4)
            return false;
        unsigned value = 0;
        for(int i = 0; i < 4; ++i)
        {
            const char c = mPos[i];
            unsigned digit = 0;
            if(c >= '0' && c <= '9')
                digit = static_cast<unsigned>(c - '0');
            else if(c >= 'a' && c <= 'f')
                digit = static_cast<unsigned>(c - 'a' + 10);
            else if(c >= 'A' && c <= 'F')
                digit = static_cast<unsigned>(c - 'A' + 10);
            else
                return false;
            value = value * 16 + digit;
        }
        mPos += 4;
        out = value;
        return true;
    }

    // One well-formed UTF-8 sequence, copied as it is: no overlong forms, no
    // surrogates, nothing past U+10FFFF (the byte ranges nlohmann checks).
    char* FlatJsonReader::readUtf8(char* out)
    {
        const unsigned char lead = static_cast<unsigned char>(*mPos);
        ptrdiff_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if(lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if(lead == 0xE0)
        {
            length = 3;
            low = 0xA0;
        }
        else if(lead == 0xED)
        {
            length = 3;
            high = 0x9F;
        }
        else if(lead >= 0xE1 && lead <= 0xEF)
            length = 3;
        else if(lead == 0xF0)
        {
            length = 4;
            low = 0x90;
        }
        else if(lead >= 0xF1 && lead <= 0xF3)
            length = 4;
        else if(lead == 0xF4)
        {
            length = 4;
            high = 0x8F;
        }
        else
            return nullptr;
        if(mEnd - mPos < length)
            return nullptr;
        const unsigned char second = static_cast<unsigned char>(mPos[1]);
        if(second < low || second > high)
            return nullptr;
        for(ptrdiff_t i = 2; i < length; ++i)
        {
            const unsigned char next = static_cast<unsigned char>(mPos[i]);
            if(next < 0x80 || next > 0xBF)
                return nullptr;
        }
        std::memcpy(out, mPos, static_cast<size_t>(length));
        mPos += length;
        return out + length;
    }

    // Integers that fit as nlohmann types them: unsigned without a sign, signed
    // with one ("-0" too). A fraction, an exponent or a value past 64 bits
    // becomes a double there, so such numbers are left to it.
    bool FlatJsonReader::readInteger(Json& out)
    {
        const bool negative = atByte('-');
        if(negative)
            ++mPos;
        if(mPos == mEnd || *mPos < '0' || *mPos > '9')
            return false;
        uint64_t value = 0;
        if(*mPos == '0')
            ++mPos;
        else
        {
            constexpr uint64_t Max = std::numeric_limits<uint64_t>::max();
            while(mPos < mEnd && *mPos >= '0' && *mPos <= '9')
            {
                const unsigned digit = static_cast<unsigned>(*mPos - '0');
                if(value > (Max - digit) / 10)
                    return false;
                value = value * 10 + digit;
                ++mPos;
            }
        }
        if(atByte('.') || atByte('e') || atByte('E'))
            return false;
        if(!negative)
        {
            out = value;
            return true;
        }
        constexpr uint64_t MinMagnitude = uint64_t{1} << 63;
        if(value > MinMagnitude)
            return false;
        out = value == MinMagnitude ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(value);
        return true;
    }
}
