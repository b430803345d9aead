// The car state packet and the host's shared data: the texts of every session
// update, written every send interval and read for every other car of the race,
// so both ways go straight between text and record. The writer puts the keys in
// the sorted order the JSON library would and each float in its shortest form
// that reads back the same float; the reader takes the text's values as they
// come (no document is built), from simdjson for the flat texts peers write and
// from nlohmann for any other, and believes a packet only whole.
#include "net/CarStatePackets.h"
#include "net/MultiplayerController.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

namespace
{
    enum class Kind
    {
        Bool,
        UInt32,
        UInt64,
        Float,
    };

    // The packet's members in the order of their keys.
    enum FieldIndex
    {
        IsAcc, IsBrake, Lap, LapPos, RotW, RotX, RotY, RotZ, Steering, Timestamp,
        VelAngX, VelAngY, VelAngZ, VelX, VelY, VelZ, X, Y, Z, FieldCount
    };

    struct Field
    {
        // A view, so that looking a key up compares lengths before bytes.
        std::string_view key;
        Kind kind;
    };

    constexpr std::array<Field, FieldCount> Fields = {{
        {"isAcc", Kind::Bool},       {"isBrake", Kind::Bool},    {"lap", Kind::UInt32},      {"lappos", Kind::Float},
        {"rotw", Kind::Float},       {"rotx", Kind::Float},      {"roty", Kind::Float},      {"rotz", Kind::Float},
        {"steering", Kind::Float},   {"timestamp", Kind::UInt64}, {"velangx", Kind::Float},  {"velangy", Kind::Float},
        {"velangz", Kind::Float},    {"velx", Kind::Float},      {"vely", Kind::Float},      {"velz", Kind::Float},
        {"x", Kind::Float},          {"y", Kind::Float},         {"z", Kind::Float},
    }};

    float& floatField(MultiplayerSessionData& data, size_t field)
    {
        switch(field)
        {
        case LapPos: return data.lapPosition;
        case RotW: return data.rotation.w;
        case RotX: return data.rotation.x;
        case RotY: return data.rotation.y;
        case RotZ: return data.rotation.z;
        case Steering: return data.steering;
        case VelAngX: return data.angularVelocity.x;
        case VelAngY: return data.angularVelocity.y;
        case VelAngZ: return data.angularVelocity.z;
        case VelX: return data.velocity.x;
        case VelY: return data.velocity.y;
        case VelZ: return data.velocity.z;
        case X: return data.position.x;
        case Y: return data.position.y;
        default: return data.position.z;
        }
    }

    float floatField(const MultiplayerSessionData& data, size_t field)
    {
        return floatField(const_cast<MultiplayerSessionData&>(data), field);
    }

    template <typename T>
    void appendNumber(std::string& out, T value)
    {
        char buffer[32];
        const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, value);
        out.append(buffer, written.ptr);
    }

    // The values of one packet as they stand in the text: numbers exactly (an
    // unsigned 64-bit value fits a long double's mantissa), and for each member
    // whether the last value given for it had the member's JSON type.
    struct PacketValues
    {
        std::array<long double, FieldCount> numbers{};
        std::array<bool, FieldCount> flags{};
        std::array<bool, FieldCount> present{};
    };

    bool toFloat(long double value, float& out)
    {
        if(!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
            return false;
        out = static_cast<float>(value);
        return true;
    }

    template <typename T>
    bool toUnsigned(long double value, T& out)
    {
        if(!std::isfinite(value))
            return false;
        const long double whole = std::trunc(value);
        if(whole < 0 || whole > static_cast<long double>(std::numeric_limits<T>::max()))
            return false;
        out = static_cast<T>(whole);
        return true;
    }

    // The record the values describe, when every member is there with its type
    // and the car is one the physics can follow.
    std::optional<MultiplayerSessionData> toRecord(const PacketValues& values)
    {
        MultiplayerSessionData read;
        for(size_t i = 0; i < FieldCount; ++i)
        {
            if(!values.present[i])
                return std::nullopt;
            const long double number = values.numbers[i];
            bool ok = true;
            switch(Fields[i].kind)
            {
            case Kind::Bool: (i == IsAcc ? read.isAcc : read.isBrake) = values.flags[i]; break;
            case Kind::UInt32: ok = toUnsigned(number, read.lap); break;
            case Kind::UInt64: ok = toUnsigned(number, read.timestamp); break;
            case Kind::Float: ok = toFloat(number, floatField(read, i)); break;
            }
            if(!ok)
                return std::nullopt;
        }
        // The peer may say anything about its car, but not put it where the
        // physics cannot follow: off the map, turned by a non-rotation, or on a
        // lap no race has.
        const float rotationLength = std::sqrt(read.rotation.Norm());
        if(!(read.position.length() <= MultiplayerController::MaxDistanceFromOrigin) ||
           !(std::fabs(rotationLength - 1.0f) <= MultiplayerController::RotationLengthTolerance) ||
           read.lap > MultiplayerController::MaxLap)
            return std::nullopt;
        return read;
    }

    // One packet's members as a reader meets them: a key, then its value.
    class PacketBuilder
    {
    public:
        void begin()
        {
            mValues = PacketValues();
            mField = NoField;
            mNextField = 0;
        }
        void key(std::string_view key) { mField = find(key); }
        void number(long double value)
        {
            if(mField != NoField && Fields[mField].kind != Kind::Bool)
            {
                mValues.numbers[mField] = value;
                mValues.present[mField] = true;
            }
            else
                other();
            mField = NoField;
        }
        void boolean(bool value)
        {
            if(mField != NoField && Fields[mField].kind == Kind::Bool)
            {
                mValues.flags[mField] = value;
                mValues.present[mField] = true;
            }
            else
                other();
            mField = NoField;
        }
        // A value of no member's type: where a member was due, the member is
        // missing again (the last value of a repeated key counts).
        void other()
        {
            if(mField != NoField)
                mValues.present[mField] = false;
            mField = NoField;
        }
        std::optional<MultiplayerSessionData> end() const { return toRecord(mValues); }

    private:
        static constexpr size_t NoField = FieldCount;

        // Packets come from writers that keep the keys' order: try the next first.
        size_t find(std::string_view key)
        {
            if(mNextField < FieldCount && key == Fields[mNextField].key)
                return mNextField++;
            for(size_t i = 0; i < FieldCount; ++i)
            {
                if(key == Fields[i].key)
                {
                    mNextField = i + 1;
                    return i;
                }
            }
            return NoField;
        }

        PacketValues mValues;
        size_t mField = NoField;
        size_t mNextField = 0;
    };

    using carstate::Packets;

    // Through nlohmann: whatever the quick reading leaves (nesting, numbers past
    // 64 bits, texts that are no JSON) and the reference it is held against.
    // One object at the top (a packet), or one array at the top whose elements
    // are packets (the shared data). Each element gives one entry: the record,
    // or nothing when the element is no believable packet.
    class PacketStream
    {
    public:
        explicit PacketStream(bool inArray) : mPacketLevel(inArray ? 2 : 1) {}

        Packets packets;
        bool topRight = false;   // the top value is of the kind asked for

        bool null() { return other(); }
        bool boolean(bool value)
        {
            if(inPacketMember())
                mBuilder.boolean(value);
            return element();
        }
        bool number_integer(lobbynet::Json::number_integer_t value) { return number(static_cast<long double>(value)); }
        bool number_unsigned(lobbynet::Json::number_unsigned_t value) { return number(static_cast<long double>(value)); }
        bool number_float(lobbynet::Json::number_float_t value, const std::string&)
        {
            return number(static_cast<long double>(value));
        }
        bool string(std::string&) { return other(); }
        bool binary(lobbynet::Json::binary_t&) { return other(); }
        bool key(std::string& key)
        {
            if(inPacketMember())
                mBuilder.key(key);
            return true;
        }
        bool start_object(size_t)
        {
            if(mDepth == 0)
                topRight = mPacketLevel == 1;
            const bool packet = mDepth == mPacketLevel - 1 && topRight;
            if(inPacketMember())
                mBuilder.other();
            ++mDepth;
            if(packet)
            {
                mInPacket = true;
                mBuilder.begin();
            }
            return true;
        }
        bool end_object()
        {
            if(inPacketMember())
            {
                mInPacket = false;
                packets.push_back(mBuilder.end());
            }
            --mDepth;
            return true;
        }
        bool start_array(size_t)
        {
            if(mDepth == 0)
                topRight = mPacketLevel == 2;
            else if(isSharedElement())
                packets.push_back(std::nullopt);
            if(inPacketMember())
                mBuilder.other();
            ++mDepth;
            return true;
        }
        bool end_array()
        {
            --mDepth;
            return true;
        }
        bool parse_error(size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

    private:
        bool inPacketMember() const { return mInPacket && mDepth == mPacketLevel; }
        bool isSharedElement() const { return mPacketLevel == 2 && mDepth == 1; }

        bool number(long double value)
        {
            if(inPacketMember())
                mBuilder.number(value);
            return element();
        }
        bool other()
        {
            if(inPacketMember())
                mBuilder.other();
            return element();
        }
        // A value that is no object, as an element of the shared data, is no packet.
        bool element()
        {
            if(isSharedElement())
                packets.push_back(std::nullopt);
            return true;
        }

        const int mPacketLevel;
        int mDepth = 0;
        bool mInPacket = false;
        PacketBuilder mBuilder;
    };

    // The flat texts (a packet, an array of packets and scalars) as the quick
    // reading walks them: the same values, in the same order, as PacketStream
    // meets them.
    class PacketEvents : public lobbynet::FlatJsonEvents
    {
    public:
        explicit PacketEvents(bool inArray) : mInArray(inArray) {}

        Packets packets;

        bool topRight() const { return mInArray ? mTopArray : mTopObject; }

        void beginObject() override
        {
            mTopObject = !mTopArray;
            mBuilder.begin();
        }
        void member(std::string_view key, const lobbynet::FlatScalar& value) override
        {
            using Type = lobbynet::FlatScalar::Type;
            mBuilder.key(key);
            switch(value.type)
            {
            case Type::Boolean: mBuilder.boolean(value.boolean); break;
            case Type::Unsigned: mBuilder.number(static_cast<long double>(value.unsignedValue)); break;
            case Type::Integer: mBuilder.number(static_cast<long double>(value.integer)); break;
            case Type::Float: mBuilder.number(static_cast<long double>(value.floating)); break;
            case Type::Null:
            case Type::String: mBuilder.other(); break;
            }
        }
        void endObject() override { packets.push_back(mBuilder.end()); }
        void beginArray() override { mTopArray = true; }
        void element(const lobbynet::FlatScalar&) override { packets.push_back(std::nullopt); }
        void endArray() override {}

    private:
        const bool mInArray;
        bool mTopObject = false;
        bool mTopArray = false;
        PacketBuilder mBuilder;
    };

    std::optional<Packets> readWithLibrary(const std::string& text, bool inArray)
    {
        PacketStream stream(inArray);
        if(!lobbynet::Json::sax_parse(text.begin(), text.end(), &stream) || !stream.topRight)
            return std::nullopt;
        return std::move(stream.packets);
    }

    void appendPacket(std::string& out, const MultiplayerSessionData& data, uint64_t timestamp)
    {
        out += '{';
        for(size_t i = 0; i < FieldCount; ++i)
        {
            if(i)
                out += ',';
            out += '"';
            out += Fields[i].key;
            out += "\":";
            switch(Fields[i].kind)
            {
            case Kind::Bool: out += (i == IsAcc ? data.isAcc : data.isBrake) ? "true" : "false"; break;
            case Kind::UInt32: appendNumber(out, data.lap); break;
            case Kind::UInt64: appendNumber(out, timestamp); break;
            case Kind::Float:
            {
                const float value = floatField(data, i);
                // As the JSON library writes what is no number; readers refuse it.
                if(std::isfinite(value))
                    appendNumber(out, value);
                else
                    out += "null";
                break;
            }
            }
        }
        out += '}';
    }
}

std::optional<Packets> carstate::readPackets(const std::string& text, bool inArray, lobbynet::JsonReading reading)
{
    if(reading == lobbynet::JsonReading::Quick)
    {
        PacketEvents events(inArray);
        if(lobbynet::FlatJson::walk(text, events))
        {
            if(!events.topRight())
                return std::nullopt;
            return std::move(events.packets);
        }
    }
    return readWithLibrary(text, inArray);
}

std::string MultiplayerController::fillDataPacket(const MultiplayerSessionData& data) const
{
    return fillDataPacket(data, getSessionTime());
}

std::string MultiplayerController::fillDataPacket(const MultiplayerSessionData& data, uint64_t timestamp)
{
    std::string text;
    text.reserve(320);
    appendPacket(text, data, timestamp);
    return text;
}

bool MultiplayerController::parseDataPacket(MultiplayerSessionData& data, const std::string& packet)
{
    const auto packets = carstate::readPackets(packet, false, lobbynet::JsonReading::Quick);
    if(!packets || packets->size() != 1 || !packets->front())
        return false;
    data = *packets->front();
    return true;
}

std::string MultiplayerController::fillSharedData(const std::vector<MultiplayerSessionData>& aiCars,
                                                  uint64_t timestamp)
{
    std::string text;
    text.reserve(2 + aiCars.size() * 320);
    text += '[';
    for(size_t i = 0; i < aiCars.size(); ++i)
    {
        if(i)
            text += ',';
        appendPacket(text, aiCars[i], timestamp);
    }
    text += ']';
    return text;
}

bool MultiplayerController::parseSharedData(const std::string& text, std::vector<MultiplayerSessionData>& aiCars)
{
    const auto packets = carstate::readPackets(text, true, lobbynet::JsonReading::Quick);
    if(!packets || packets->size() != aiCars.size())
        return false;
    for(size_t i = 0; i < aiCars.size(); ++i)
    {
        if((*packets)[i])
            aiCars[i] = *(*packets)[i];
    }
    return true;
}
