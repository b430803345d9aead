/*
 * Wraps nlohmann parsing and dumping so that neither throws, and reads typed members of an object.
 * Each getter returns false and leaves out untouched when the key is missing, the value is not an
 * object member, the type is wrong or the value is out of range. Integer getters share
 * integerPart, which turns any JSON number into its whole part as a long double and checks
 * inclusive bounds.
 */
#include "net/lobbynet/JsonValues.h"

#include <cmath>
#include <limits>

namespace lobbynet
{
    std::optional<Json> parseJson(const std::string& text)
    {
        // A null callback with exceptions off makes a parse error yield a discarded value instead
        // of a throw.
        Json value = Json::parse(text, nullptr, false);
        if(value.is_discarded())
            return std::nullopt;
        return value;
    }

    std::optional<Json> parseJsonObject(const std::string& text)
    {
        std::optional<Json> value = parseJson(text);
        if(!value || !value->is_object())
            return std::nullopt;
        return value;
    }

    std::string dumpJson(const Json& value)
    {
        // Compact output without ASCII escaping. Invalid UTF-8 in strings becomes U+FFFD instead
        // of throwing.
        return value.dump(-1, ' ', false, Json::error_handler_t::replace);
    }

    namespace
    {
        // A non-object yields null, so every getter fails on it rather than throwing.
        const Json* member(const Json& object, const char* key)
        {
            if(!object.is_object())
                return nullptr;
            const auto it = object.find(key);
            return it == object.end() ? nullptr : &*it;
        }

        template <typename T> bool getUnsigned(const Json& object, const char* key, T& out)
        {
            const Json* value = member(object, key);
            long double whole = 0;
            // The range is checked on the whole part, so a float truncates toward zero: 255.7
            // passes for uint8_t as 255, 300 fails, and -0.5 truncates to -0, which is not below 0
            // and is read as 0.
            if(!value || !integerPart(*value, 0, static_cast<long double>(std::numeric_limits<T>::max()), whole))
                return false;
            // Integers of the JSON library are taken as they are: a long double
            // may not hold a large 64-bit one exactly.
            if(value->is_number_unsigned())
                out = static_cast<T>(value->get<uint64_t>());
            else if(value->is_number_integer())
                out = static_cast<T>(value->get<int64_t>());
            else
                out = static_cast<T>(whole);
            return true;
        }
    }

    // Booleans, strings, null, NaN and infinities are refused. Floats truncate toward zero (-2.7
    // gives -2). Both bounds are inclusive.
    bool integerPart(const Json& number, long double min, long double max, long double& out)
    {
        long double value = 0;
        if(number.is_number_unsigned())
            value = static_cast<long double>(number.get<uint64_t>());
        else if(number.is_number_integer())
            value = static_cast<long double>(number.get<int64_t>());
        else if(number.is_number_float())
        {
            const double d = number.get<double>();
            if(!std::isfinite(d))
                return false;
            value = std::trunc(static_cast<long double>(d));
        }
        else
            return false;
        if(value < min || value > max)
            return false;
        out = value;
        return true;
    }

    bool getString(const Json& object, const char* key, std::string& out)
    {
        const Json* value = member(object, key);
        if(!value || !value->is_string())
            return false;
        // out changes only on success, as in every getter here.
        out = value->get<std::string>();
        return true;
    }

    bool getBool(const Json& object, const char* key, bool& out)
    {
        const Json* value = member(object, key);
        if(!value || !value->is_boolean())
            return false;
        out = value->get<bool>();
        return true;
    }

    bool getUInt8(const Json& object, const char* key, uint8_t& out) { return getUnsigned(object, key, out); }
    bool getUInt16(const Json& object, const char* key, uint16_t& out) { return getUnsigned(object, key, out); }
    bool getUInt32(const Json& object, const char* key, uint32_t& out) { return getUnsigned(object, key, out); }
    bool getUInt64(const Json& object, const char* key, uint64_t& out) { return getUnsigned(object, key, out); }

    bool getInt64(const Json& object, const char* key, int64_t& out)
    {
        const Json* value = member(object, key);
        long double whole = 0;
        if(!value || !integerPart(*value, static_cast<long double>(std::numeric_limits<int64_t>::min()),
                                  static_cast<long double>(std::numeric_limits<int64_t>::max()), whole))
            return false;
        // Integer types are read directly so large values stay exact. Only a float goes through
        // the truncated long double.
        out = value->is_number_float() ? static_cast<int64_t>(whole) : value->get<int64_t>();
        return true;
    }

    bool getFloat(const Json& object, const char* key, float& out)
    {
        const Json* value = member(object, key);
        if(!value || !value->is_number())
            return false;
        // Any number type is taken, and an integer becomes a double first. A magnitude beyond
        // float's largest (1e39) is refused rather than becoming infinity, while a tiny one rounds
        // toward zero.
        const double d = value->get<double>();
        if(!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
            return false;
        out = static_cast<float>(d);
        return true;
    }

    // True for an integer, unsigned or float member alike, with no range check.
    bool hasNumber(const Json& object, const char* key)
    {
        const Json* value = member(object, key);
        return value && value->is_number();
    }
}
