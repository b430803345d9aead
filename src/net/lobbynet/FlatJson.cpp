#include "net/lobbynet/FlatJson.h"

#include <simdjson.h>

#include <cstring>
#include <memory>
#include <utility>

// simdjson's On-Demand front end parses a value only when asked for it: a value
// that is skipped is not checked, and neither are repeated keys. So the walk
// asks for every key and every value in turn and hands each one over (repeated
// keys are the events' business), checks that nothing follows the value, and
// gives up at the first error of any kind and at the first nested container
// past the flat shapes. What simdjson refuses but nlohmann takes (integers past
// 64 bits, nesting, a byte-order mark) thus goes to nlohmann, and what simdjson
// takes nlohmann takes with the same values: the unit table and the fuzz target
// hold the two readers against each other on that.

namespace lobbynet
{
    namespace
    {
        namespace ondemand = simdjson::ondemand;

        // The largest text read quickly: a whole datagram. Longer ones are no
        // network input and go to nlohmann; this bounds the buffers kept below.
        constexpr size_t MaxQuickBytes = 65536;

        // A parser and a padded copy of the text (simdjson reads up to
        // SIMDJSON_PADDING bytes past the end) for each thread, kept for their
        // buffers: both grow to the largest text read and are then reused.
        class Reader
        {
        public:
            Reader() : mParser(MaxQuickBytes) {}

            simdjson::error_code iterate(const std::string& text, ondemand::document& out)
            {
                const size_t needed = text.size() + simdjson::SIMDJSON_PADDING;
                if(needed > mCapacity)
                {
                    mBuffer.reset(new char[needed]());
                    mCapacity = needed;
                }
                std::memcpy(mBuffer.get(), text.data(), text.size());
                return mParser.iterate(mBuffer.get(), text.size(), mCapacity).get(out);
            }

            bool busy = false;

        private:
            ondemand::parser mParser;
            std::unique_ptr<char[]> mBuffer;
            size_t mCapacity = 0;
        };

        // The most digits a float may have before its exponent for simdjson to
        // read it exactly as nlohmann does.
        constexpr size_t MaxFloatDigits = 19;

        // The digits before the exponent of a number's token (a token may end
        // with blanks), leading zeros included.
        size_t mantissaDigits(std::string_view token)
        {
            size_t digits = 0;
            for(const char c : token)
            {
                if(c == 'e' || c == 'E')
                    break;
                digits += c >= '0' && c <= '9';
            }
            return digits;
        }

        // Inlined into each walk: a call per value costs a third of a packet's time.
        [[gnu::always_inline]] inline bool readScalar(ondemand::value& value, ondemand::json_type type,
                                                      FlatScalar& out)
        {
            switch(type)
            {
            case ondemand::json_type::string:
                out.type = FlatScalar::Type::String;
                return value.get_string().get(out.text) == simdjson::SUCCESS;
            case ondemand::json_type::boolean:
                out.type = FlatScalar::Type::Boolean;
                return value.get_bool().get(out.boolean) == simdjson::SUCCESS;
            case ondemand::json_type::null:
            {
                // Anything else that starts with an "n" is no JSON.
                bool isNull = false;
                out.type = FlatScalar::Type::Null;
                return value.is_null().get(isNull) == simdjson::SUCCESS && isNull;
            }
            case ondemand::json_type::number:
            {
                // Each kind is parsed by its own call: simdjson's get_number()
                // of this version types whole numbers that fit 64 signed bits as
                // signed (nlohmann goes by the sign, see FlatScalar). A whole
                // number past 64 bits is refused here and left to nlohmann.
                ondemand::number_type kind;
                if(value.get_number_type().get(kind) != simdjson::SUCCESS)
                    return false;
                if(kind == ondemand::number_type::floating_point_number)
                {
                    // simdjson 3.0.1 gets floats of more than 19 digits wrong
                    // (0, or a value far off): nlohmann reads those. Writers
                    // give at most 17.
                    if(mantissaDigits(value.raw_json_token()) > MaxFloatDigits)
                        return false;
                    out.type = FlatScalar::Type::Float;
                    return value.get_double().get(out.floating) == simdjson::SUCCESS;
                }
                if(value.is_negative())
                {
                    out.type = FlatScalar::Type::Integer;
                    return value.get_int64().get(out.integer) == simdjson::SUCCESS;
                }
                out.type = FlatScalar::Type::Unsigned;
                return value.get_uint64().get(out.unsignedValue) == simdjson::SUCCESS;
            }
            default:
                return false;
            }
        }

        // The scalar value of an object member or an array element; false for
        // a container and for anything simdjson refuses.
        [[gnu::always_inline]] inline bool readScalarValue(ondemand::value& value, FlatScalar& out)
        {
            ondemand::json_type type;
            return value.type().get(type) == simdjson::SUCCESS && type != ondemand::json_type::object &&
                   type != ondemand::json_type::array && readScalar(value, type, out);
        }

        bool walkObject(ondemand::object object, FlatJsonEvents& events)
        {
            events.beginObject();
            for(auto item : object)
            {
                ondemand::field field;
                std::string_view key;
                FlatScalar scalar;
                if(std::move(item).get(field) != simdjson::SUCCESS || field.unescaped_key().get(key) != simdjson::SUCCESS ||
                   !readScalarValue(field.value(), scalar))
                    return false;
                events.member(key, scalar);
            }
            events.endObject();
            return true;
        }

        bool walkArray(ondemand::array array, FlatJsonEvents& events)
        {
            events.beginArray();
            for(auto item : array)
            {
                ondemand::value element;
                ondemand::json_type type;
                if(std::move(item).get(element) != simdjson::SUCCESS || element.type().get(type) != simdjson::SUCCESS)
                    return false;
                if(type == ondemand::json_type::object)
                {
                    ondemand::object object;
                    if(element.get_object().get(object) != simdjson::SUCCESS || !walkObject(object, events))
                        return false;
                    continue;
                }
                FlatScalar scalar;
                if(type == ondemand::json_type::array || !readScalar(element, type, scalar))
                    return false;
                events.element(scalar);
            }
            events.endArray();
            return true;
        }

        bool walkDocument(Reader& reader, const std::string& text, FlatJsonEvents& events)
        {
            ondemand::document document;
            ondemand::json_type type;
            // nlohmann skips a leading byte-order mark; that is left to it.
            if(text.size() > MaxQuickBytes || (!text.empty() && static_cast<unsigned char>(text[0]) == 0xEF) ||
               reader.iterate(text, document) != simdjson::SUCCESS || document.type().get(type) != simdjson::SUCCESS)
                return false;
            if(type == ondemand::json_type::object)
            {
                ondemand::object object;
                if(document.get_object().get(object) != simdjson::SUCCESS || !walkObject(object, events))
                    return false;
            }
            else if(type == ondemand::json_type::array)
            {
                ondemand::array array;
                if(document.get_array().get(array) != simdjson::SUCCESS || !walkArray(array, events))
                    return false;
            }
            else
                return false;
            // Nothing may follow the value: there is no place left to read from.
            const char* after = nullptr;
            return document.current_location().get(after) == simdjson::OUT_OF_BOUNDS;
        }

        Json toJson(const FlatScalar& scalar)
        {
            switch(scalar.type)
            {
            case FlatScalar::Type::Null: return nullptr;
            case FlatScalar::Type::Boolean: return scalar.boolean;
            case FlatScalar::Type::String: return std::string(scalar.text);
            case FlatScalar::Type::Unsigned: return scalar.unsignedValue;
            case FlatScalar::Type::Integer: return scalar.integer;
            case FlatScalar::Type::Float: return scalar.floating;
            }
            return nullptr;
        }

        // The value as nlohmann's parser builds it.
        class JsonBuilder : public FlatJsonEvents
        {
        public:
            Json value;

            void beginObject() override { mObject = Json::object(); }
            void member(std::string_view key, const FlatScalar& scalar) override
            {
                // A repeated key keeps its last value, as nlohmann's own parser
                // does. Peers write keys sorted (a std::map dumped), so the end is
                // the hint that saves the search.
                auto& members = mObject.get_ref<Json::object_t&>();
                members.insert_or_assign(members.end(), std::string(key), toJson(scalar));
            }
            void endObject() override
            {
                if(mInArray)
                    value.push_back(std::move(mObject));
                else
                    value = std::move(mObject);
            }
            void beginArray() override
            {
                value = Json::array();
                mInArray = true;
            }
            void element(const FlatScalar& scalar) override { value.push_back(toJson(scalar)); }
            void endArray() override {}

        private:
            Json mObject;
            bool mInArray = false;
        };
    }

    bool FlatJson::walk(const std::string& text, FlatJsonEvents& events)
    {
        thread_local Reader reader;
        if(reader.busy)
            return false;
        // Free again however the walk ends (an event may throw bad_alloc).
        struct Busy
        {
            bool& flag;
            explicit Busy(bool& busy) : flag(busy) { flag = true; }
            ~Busy() { flag = false; }
        } busy(reader.busy);
        return walkDocument(reader, text, events);
    }

    std::optional<Json> FlatJson::read(const std::string& text)
    {
        JsonBuilder builder;
        if(!walk(text, builder))
            return std::nullopt;
        return std::move(builder.value);
    }
}
