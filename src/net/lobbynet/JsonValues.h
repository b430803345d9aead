// Reading and writing the JSON texts of the lobby and session protocols without
// ever throwing: parsing untrusted text gives "nothing" instead of an exception,
// writing replaces bytes that are not UTF-8, and numbers are taken from a peer
// only when they fit the field they go into.
//
// Numbers: the protocols read a number as its integer part (fraction dropped),
// so 4.7 is 4. A value that is not finite, is negative or does not fit the
// field after that is refused, as a value of the wrong JSON type is: a count
// past 32 bits never wraps into a small one.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace lobbynet
{
    using Json = nlohmann::json;

    // The value of text, or nothing when text is not one JSON value (trailing
    // bytes after it included).
    std::optional<Json> parseJson(const std::string& text);
    // The same, and nothing unless it is an object.
    std::optional<Json> parseJsonObject(const std::string& text);

    // Compact text; invalid UTF-8 in strings is replaced, never thrown on.
    std::string dumpJson(const Json& value);

    // Typed look-ups of one key of an object: false (out unchanged) when the key
    // is missing, of another type, or (numbers) out of the field's range.
    bool getString(const Json& object, const char* key, std::string& out);
    bool getBool(const Json& object, const char* key, bool& out);
    bool getUInt8(const Json& object, const char* key, uint8_t& out);
    bool getUInt16(const Json& object, const char* key, uint16_t& out);
    bool getUInt32(const Json& object, const char* key, uint32_t& out);
    bool getUInt64(const Json& object, const char* key, uint64_t& out);
    bool getInt64(const Json& object, const char* key, int64_t& out);
    // A finite number that fits a float.
    bool getFloat(const Json& object, const char* key, float& out);
    // Present and a number of any kind (whether it fits anything is not asked).
    bool hasNumber(const Json& object, const char* key);

    // The integer part of a JSON number, when it is finite and lies in [min, max].
    bool integerPart(const Json& number, long double min, long double max, long double& out);
}
