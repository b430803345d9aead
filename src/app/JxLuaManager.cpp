/*
 * Reads and writes Lua values addressed by dotted keys, and calls Lua functions with typed
 * arguments, through the Lua 5.1 C API. A key is split at its last dot into a table path and a
 * field name. luaL_findtable resolves the path, creating missing tables on the way, so even reads
 * can add empty tables. Every operation restores the stack height on return through StackGuard,
 * whatever branch it leaves by. Arrays are 1-based tables accessed raw. The call family funnels
 * into callFunction, which pushes each argument by its C++ type, runs lua_pcall and logs failures.
 */
#include "app/JxLuaManager.h"

#include "state/GameLog.h"

#include <OgreLogManager.h>

#include <lua.hpp>

#include <cstdint>
#include <cstring>
#include <functional>

namespace
{
    // Puts the Lua stack back to the height it had when the guard was made.
    class StackGuard
    {
    public:
        // Copying is deleted so that two guards can never restore the same height.
        explicit StackGuard(lua_State* L) : mL(L), mTop(lua_gettop(L)) {}
        ~StackGuard() { lua_settop(mL, mTop); }
        StackGuard(const StackGuard&) = delete;
        StackGuard& operator=(const StackGuard&) = delete;

    private:
        lua_State* mL;
        int mTop;
    };

    // Pushes the table at path, creating missing tables on the way; false, with
    // nothing pushed, when a value other than a table blocks the path.
    bool pushTable(lua_State* L, const std::string& path)
    {
        // luaL_findtable returns null on success and otherwise points at the blocking name; the
        // size hint 0 gives new tables no preallocation. Example: with global "a" unset, path
        // "a.b" creates a and a.b and pushes a.b.
        return luaL_findtable(L, LUA_GLOBALSINDEX, path.c_str(), 0) == nullptr;
    }

    // Pushes the value of a dotted key (an ordinary lookup); false, with nothing
    // pushed, when the path is blocked.
    bool pushField(const JxLuaManager& lua, lua_State* L, const std::string& key)
    {
        // Example: "race.car.speed" gives path "race.car" and name "speed"; "speed" alone has an
        // empty path and is read from the globals.
        const std::string path = lua.GetScalarPath(key);
        const std::string name = lua.GetScalarName(key);
        if(path.empty())
        {
            lua_getfield(L, LUA_GLOBALSINDEX, name.c_str());
            return true;
        }
        if(!pushTable(L, path))
            return false;
        lua_getfield(L, -1, name.c_str());
        return true;
    }

    std::optional<std::string> toText(lua_State* L, int index)
    {
        size_t length = 0;
        // lua_tolstring turns a number into its text and returns null for nil, booleans and
        // tables. The length keeps embedded zero bytes.
        const char* text = lua_tolstring(L, index, &length);
        if(!text)
            return std::nullopt;
        return std::string(text, length);
    }

    int toInt(lua_State* L, int index)
    {
        // Non-numbers give 0; values beyond int range are narrowed by the cast.
        return static_cast<int>(lua_tointeger(L, index));
    }

    template<typename Push>
    bool writeField(const JxLuaManager& lua, lua_State* L, const std::string& key, Push push)
    {
        // The guard drops the path table after lua_setfield has consumed the value.
        StackGuard guard(L);
        const std::string path = lua.GetScalarPath(key);
        const std::string name = lua.GetScalarName(key);
        if(path.empty())
        {
            push();
            lua_setfield(L, LUA_GLOBALSINDEX, name.c_str());
            return true;
        }
        if(!pushTable(L, path))
            return false;
        push();
        // The value is on top and the path table just below it, hence -2.
        lua_setfield(L, -2, name.c_str());
        return true;
    }

    template<typename T, typename Convert>
    T readElement(lua_State* L, const std::string& path, int index, T blocked, Convert convert)
    {
        StackGuard guard(L);
        // blocked is returned only for a blocked path. A missing element is nil and converts
        // normally, so ReadVectorInt past the end yields 0, not -1.
        if(!pushTable(L, path))
            return blocked;
        // Raw access bypasses metatables on the array.
        lua_rawgeti(L, -1, index);
        return convert(L, -1);
    }

    template<typename Push>
    bool writeElement(lua_State* L, const std::string& path, int index, Push push)
    {
        StackGuard guard(L);
        if(!pushTable(L, path))
            return false;
        push();
        lua_rawseti(L, -2, index);
        return true;
    }

    template<typename T, typename Convert>
    bool copyElements(lua_State* L, const std::string& path, std::vector<T>& out, Convert convert)
    {
        StackGuard guard(L);
        if(!pushTable(L, path))
            return false;
        // The length is a border of the table, so a table with holes may report fewer elements
        // than it holds.
        const int count = static_cast<int>(lua_objlen(L, -1));
        // out is cleared only once the table is found, so a blocked path leaves the caller's
        // vector untouched.
        out.clear();
        out.reserve(count);
        for(int i = 1; i <= count; ++i)
        {
            lua_rawgeti(L, -1, i);
            out.push_back(convert(L, -1));
            // Each element is popped so the table stays at -1 for the next lua_rawgeti.
            lua_pop(L, 1);
        }
        return true;
    }

    // Pushes element index of the table at path, then walks the dotted field key
    // inside it, leaving the field's value on top; false when the path is blocked
    // or a value on the way is not a table.
    bool pushComplicatedField(const JxLuaManager& lua, lua_State* L, const std::string& path,
                              const std::string& fieldKey, int index)
    {
        // Nothing pushed here is popped; the caller's StackGuard removes it all.
        if(!pushTable(L, path))
            return false;
        lua_rawgeti(L, -1, index);
        std::vector<std::string> segments;
        // Example: fieldKey "wheel.front.grip" walks "wheel" and "front" inside the element, then
        // reads "grip". Each step stacks one more value, and the final table check also covers an
        // element that is not a table.
        lua.Tokenize(lua.GetScalarPath(fieldKey), segments, ".", true);
        for(const std::string& segment : segments)
        {
            if(!lua_istable(L, -1))
                return false;
            lua_getfield(L, -1, segment.c_str());
        }
        if(!lua_istable(L, -1))
            return false;
        lua_getfield(L, -1, lua.GetScalarName(fieldKey).c_str());
        return true;
    }

    // Arguments of the call family, each pushed as the interpreter value the
    // operation names.
    struct AsNumber
    {
        // Wraps a double so that it is pushed with lua_pushnumber; CallFunction_1_1 sends its int
        // through this.
        double mValue;
    };

    struct ArgumentPusher
    {
        const JxLuaManager& mLua;
        lua_State* mL;

        // The overload is chosen by each argument's static C++ type.
        void operator()(int value) const { lua_pushinteger(mL, value); }
        void operator()(float value) const { lua_pushnumber(mL, value); }
        void operator()(AsNumber value) const { lua_pushnumber(mL, value.mValue); }
        void operator()(void* value) const { lua_pushlightuserdata(mL, value); }
        void operator()(const std::string& value) const { lua_pushlstring(mL, value.data(), value.size()); }
        void operator()(const std::vector<int>& values) const
        {
            // The vector becomes a 1-based array with its array part preallocated to the vector's
            // size.
            lua_createtable(mL, static_cast<int>(values.size()), 0);
            for(size_t i = 0; i < values.size(); ++i)
            {
                lua_pushinteger(mL, values[i]);
                lua_rawseti(mL, -2, static_cast<int>(i + 1));
            }
        }
        void operator()(const JxLuaManagerParams& param) const { mLua.ParseParam(mL, param); }
    };

    void logCallError(const char* operation, const std::string& name, const std::string& message)
    {
        logCritical(std::string("JxLuaManager::") + operation, "Lua function \"" + name + "\" failed: " + message);
    }

    struct CallOptions
    {
        const char* mOperation;
        int mResults;
        bool mOnlyFunctions;                          // a value that is no function: quietly nothing
        std::function<void(lua_State*)> mReadResults;  // reads the results on top of the stack
    };

    template<typename... Args>
    bool callFunction(const JxLuaManager& lua, lua_State* L, const std::string& name, const CallOptions& options,
                      const Args&... args)
    {
        StackGuard guard(L);
        // Room for every argument plus four more slots is reserved before anything is pushed.
        if(!lua_checkstack(L, static_cast<int>(sizeof...(Args)) + 4))
        {
            logCallError(options.mOperation, name, "no room on the Lua stack");
            return false;
        }
        // Only a blocked path fails here. A missing function reads as nil and, unless
        // mOnlyFunctions is set, fails inside lua_pcall and is logged there.
        if(!pushField(lua, L, name))
        {
            logCallError(options.mOperation, name, "a value that is not a table lies on its path");
            return false;
        }
        // This returns false without logging.
        if(options.mOnlyFunctions && !lua_isfunction(L, -1))
            return false;

        const ArgumentPusher push{lua, L};
        (push(args), ...);
        (void)push;   // unused by the calls without arguments
        // Without a message handler the error arrives without a traceback. On success, Lua pads or
        // trims the results to mResults.
        if(lua_pcall(L, static_cast<int>(sizeof...(Args)), options.mResults, 0) != 0)
        {
            // An error object may be a table or other non-string value, for which lua_tostring
            // gives null.
            const char* message = lua_tostring(L, -1);
            logCallError(options.mOperation, name, message ? message : "(error object is not a string)");
            return false;
        }
        // The results are read while still on the stack, before the guard drops them.
        if(options.mReadResults)
            options.mReadResults(L);
        return true;
    }

    CallOptions noResults(const char* operation)
    {
        return CallOptions{operation, 0, false, {}};
    }

    CallOptions intResult(const char* operation, int& result)
    {
        // The result is zeroed first, so any failure leaves 0. The lambda holds a reference to the
        // caller's variable and runs only within this call.
        result = 0;
        return CallOptions{operation, 1, false, [&result](lua_State* L) { result = toInt(L, -1); }};
    }

    CallOptions pointerResult(const char* operation, void*& result)
    {
        result = nullptr;
        // lua_touserdata gives the address of light or full userdata and null for anything else.
        return CallOptions{operation, 1, false, [&result](lua_State* L) { result = lua_touserdata(L, -1); }};
    }
}

// Splitting and helpers.

std::string JxLuaManager::GetScalarPath(const std::string& key) const
{
    // Example: "a.b.c" gives "a.b" and "abc" gives an empty path. A trailing dot, as in "a.",
    // gives path "a" and an empty name.
    const size_t dot = key.rfind('.');
    return dot == std::string::npos ? std::string() : key.substr(0, dot);
}

std::string JxLuaManager::GetScalarName(const std::string& key) const
{
    const size_t dot = key.rfind('.');
    return dot == std::string::npos ? key : key.substr(dot + 1);
}

// Tokens are appended, never cleared. Example: "a..b" gives a, b with dropEmpty and a, "", b
// without. Empty text gives one empty token only when dropEmpty is false.
void JxLuaManager::Tokenize(const std::string& text, std::vector<std::string>& tokens,
                            const std::string& delimiters, bool dropEmpty) const
{
    size_t start = 0;
    while(true)
    {
        const size_t end = text.find_first_of(delimiters, start);
        const std::string token = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if(!token.empty() || !dropEmpty)
            tokens.push_back(token);
        if(end == std::string::npos)
            break;
        start = end + 1;
    }
}

void JxLuaManager::ParseParam(lua_State* L, const JxLuaManagerParams& param) const
{
    switch(param.mKind)
    {
    case JxLuaManagerParams::Integer:
        lua_pushinteger(L, param.mInt);
        break;
    case JxLuaManagerParams::Number:
        lua_pushnumber(L, param.mDouble);
        break;
    case JxLuaManagerParams::Text:
        lua_pushstring(L, param.mText);
        break;
    // Unknown kinds push nil, so the number of arguments a call sends stays fixed.
    default:
        lua_pushnil(L);
        break;
    }
}

// Scalar reads and writes.

std::optional<std::string> JxLuaManager::ReadScalarString(const std::string& key, lua_State* L) const
{
    StackGuard guard(L);
    // A missing field is nil and becomes nullopt, as does a boolean or table; a number comes back
    // as its text.
    if(!pushField(*this, L, key))
        return std::nullopt;
    return toText(L, -1);
}

int JxLuaManager::ReadScalarInt(const std::string& key, lua_State* L) const
{
    StackGuard guard(L);
    if(!pushField(*this, L, key))
        return 0;
    return toInt(L, -1);
}

bool JxLuaManager::ReadScalarBool(const std::string& key, lua_State* L) const
{
    StackGuard guard(L);
    // Lua truthiness: only nil and false are false, so a stored 0 reads as true.
    if(!pushField(*this, L, key))
        return false;
    return lua_toboolean(L, -1) != 0;
}

float JxLuaManager::ReadScalarFloat(const std::string& key, lua_State* L) const
{
    // The value is read as a double, then narrowed.
    return static_cast<float>(ReadScalarDouble(key, L));
}

double JxLuaManager::ReadScalarDouble(const std::string& key, lua_State* L) const
{
    StackGuard guard(L);
    if(!pushField(*this, L, key))
        return 0.0;
    return lua_tonumber(L, -1);
}

void* JxLuaManager::ReadScalarVoid(const std::string& key, lua_State* L) const
{
    StackGuard guard(L);
    if(!pushField(*this, L, key))
        return nullptr;
    return lua_touserdata(L, -1);
}

bool JxLuaManager::WriteScalarString(const std::string& key, lua_State* L, const char* value) const
{
    // Writes create any missing tables on the path and fail only when a non-table blocks it.
    return writeField(*this, L, key, [&] { lua_pushstring(L, value); });
}

bool JxLuaManager::WriteScalarInt(const std::string& key, lua_State* L, int value) const
{
    return writeField(*this, L, key, [&] { lua_pushinteger(L, value); });
}

bool JxLuaManager::WriteScalarFloat(const std::string& key, lua_State* L, float value) const
{
    return writeField(*this, L, key, [&] { lua_pushnumber(L, value); });
}

bool JxLuaManager::WriteScalarDouble(const std::string& key, lua_State* L, double value) const
{
    return writeField(*this, L, key, [&] { lua_pushnumber(L, value); });
}

bool JxLuaManager::WriteScalarVoid(const std::string& key, lua_State* L, void* value) const
{
    return writeField(*this, L, key, [&] { lua_pushlightuserdata(L, value); });
}

// Arrays.

std::optional<std::string> JxLuaManager::ReadVectorString(const std::string& path, lua_State* L, int index) const
{
    return readElement<std::optional<std::string>>(L, path, index, std::nullopt, toText);
}

int JxLuaManager::ReadVectorInt(const std::string& path, lua_State* L, int index) const
{
    // -1 marks only a blocked path; an element that is missing or not a number reads as 0.
    return readElement<int>(L, path, index, -1, toInt);
}

float JxLuaManager::ReadVectorFloat(const std::string& path, lua_State* L, int index) const
{
    return readElement<float>(L, path, index, -1.0f,
                              [](lua_State* state, int i) { return static_cast<float>(lua_tonumber(state, i)); });
}

double JxLuaManager::ReadVectorDouble(const std::string& path, lua_State* L, int index) const
{
    return readElement<double>(L, path, index, -1.0,
                               [](lua_State* state, int i) { return double(lua_tonumber(state, i)); });
}

int JxLuaManager::GetVectorSize(const std::string& path, lua_State* L) const
{
    StackGuard guard(L);
    if(!pushTable(L, path))
        return -1;
    // -1 means blocked; 0 means an empty table, including one just created by the lookup.
    return static_cast<int>(lua_objlen(L, -1));
}

bool JxLuaManager::CopyVectorString(const std::string& path, lua_State* L, std::vector<std::string>& out) const
{
    // Elements that are neither strings nor numbers become empty strings, so the output length
    // equals the table length.
    return copyElements<std::string>(L, path, out,
                                     [](lua_State* state, int i) { return toText(state, i).value_or(""); });
}

bool JxLuaManager::CopyVectorInt(const std::string& path, lua_State* L, std::vector<int>& out) const
{
    return copyElements<int>(L, path, out, toInt);
}

bool JxLuaManager::CopyVectorFloat(const std::string& path, lua_State* L, std::vector<float>& out) const
{
    return copyElements<float>(L, path, out,
                               [](lua_State* state, int i) { return static_cast<float>(lua_tonumber(state, i)); });
}

bool JxLuaManager::CopyVectorDouble(const std::string& path, lua_State* L, std::vector<double>& out) const
{
    return copyElements<double>(L, path, out,
                                [](lua_State* state, int i) { return double(lua_tonumber(state, i)); });
}

// At most maxCount elements are written, stride bytes apart, through memcpy, so they can land
// inside interleaved or unaligned records. Example: stride 12 with kind VectorFloat writes 4 bytes
// at offsets 0, 12 and 24. An unknown kind writes nothing, yet its elements are still counted.
int JxLuaManager::CopyVector(const std::string& path, lua_State* L, void* out, size_t stride, int kind,
                             size_t maxCount) const
{
    StackGuard guard(L);
    if(!pushTable(L, path))
        return -1;
    const size_t length = lua_objlen(L, -1);
    const size_t count = length < maxCount ? length : maxCount;
    unsigned char* target = static_cast<unsigned char*>(out);
    for(size_t i = 0; i < count; ++i, target += stride)
    {
        lua_rawgeti(L, -1, static_cast<int>(i + 1));
        if(kind == VectorInt32)
        {
            const std::int32_t value = static_cast<std::int32_t>(lua_tointeger(L, -1));
            std::memcpy(target, &value, sizeof value);
        }
        else if(kind == VectorFloat)
        {
            const float value = static_cast<float>(lua_tonumber(L, -1));
            std::memcpy(target, &value, sizeof value);
        }
        else if(kind == VectorDouble)
        {
            const double value = lua_tonumber(L, -1);
            std::memcpy(target, &value, sizeof value);
        }
        lua_pop(L, 1);
    }
    return static_cast<int>(count);
}

bool JxLuaManager::WriteVectorString(const std::string& path, lua_State* L, int index, const char* value) const
{
    return writeElement(L, path, index, [&] { lua_pushstring(L, value); });
}

bool JxLuaManager::WriteVectorInt(const std::string& path, lua_State* L, int index, int value) const
{
    return writeElement(L, path, index, [&] { lua_pushinteger(L, value); });
}

bool JxLuaManager::WriteVectorFloat(const std::string& path, lua_State* L, int index, float value) const
{
    return writeElement(L, path, index, [&] { lua_pushnumber(L, value); });
}

bool JxLuaManager::WriteVectorDouble(const std::string& path, lua_State* L, int index, double value) const
{
    return writeElement(L, path, index, [&] { lua_pushnumber(L, value); });
}

bool JxLuaManager::PasteVector(const std::string& path, lua_State* L, const void* data, size_t stride,
                               size_t count, int kind) const
{
    StackGuard guard(L);
    if(!pushTable(L, path))
        return false;
    const unsigned char* source = static_cast<const unsigned char*>(data);
    // Reads count records at the given stride into indices 1..count. Elements beyond count are
    // left as they were, and an unknown kind stores nil at each index.
    for(size_t i = 0; i < count; ++i, source += stride)
    {
        if(kind == VectorInt32)
        {
            std::int32_t value;
            std::memcpy(&value, source, sizeof value);
            lua_pushinteger(L, value);
        }
        else if(kind == VectorFloat)
        {
            float value;
            std::memcpy(&value, source, sizeof value);
            lua_pushnumber(L, value);
        }
        else if(kind == VectorDouble)
        {
            double value;
            std::memcpy(&value, source, sizeof value);
            lua_pushnumber(L, value);
        }
        else
        {
            lua_pushnil(L);
        }
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return true;
}

bool JxLuaManager::TableRemove(const std::string& path, lua_State* L, int index) const
{
    // An index below 1 would shift elements into places that are not part of
    // the array, over as many steps as the index is large.
    if(index < 1)
        return false;
    StackGuard guard(L);
    if(!pushTable(L, path))
        return false;
    const int length = static_cast<int>(lua_objlen(L, -1));
    // An empty table returns success without changes.
    if(length == 0)
        return true;
    // Example: length 4 and index 2 move element 3 to 2 and 4 to 3; element 4 is then cleared.
    for(int i = index; i < length; ++i)
    {
        lua_rawgeti(L, -1, i + 1);
        lua_rawseti(L, -2, i);
    }
    lua_pushnil(L);
    lua_rawseti(L, -2, length);
    return true;
}

bool JxLuaManager::FindTable(const std::string& path, lua_State* L) const
{
    // The found table stays pushed for the caller and is not popped; nothing is pushed on failure.
    // Missing tables are created, so this is false only when the path is blocked.
    return !pushTable(L, path);
}

bool JxLuaManager::ReadVectorComplicatedBool(const std::string& path, const std::string& fieldKey, lua_State* L,
                                             int index) const
{
    StackGuard guard(L);
    // A blocked path and a missing or false field both read as false.
    if(!pushComplicatedField(*this, L, path, fieldKey, index))
        return false;
    return lua_toboolean(L, -1) != 0;
}

float JxLuaManager::ReadVectorComplicatedFloat(const std::string& path, const std::string& fieldKey, lua_State* L,
                                               int index) const
{
    StackGuard guard(L);
    // -1 only when the path is blocked or a step is not a table; a nil field converts to 0.
    if(!pushComplicatedField(*this, L, path, fieldKey, index))
        return -1.0f;
    return static_cast<float>(lua_tonumber(L, -1));
}

std::optional<std::string> JxLuaManager::ReadVectorComplicatedString(const std::string& path,
                                                                     const std::string& fieldKey, lua_State* L,
                                                                     int index) const
{
    StackGuard guard(L);
    if(!pushComplicatedField(*this, L, path, fieldKey, index))
        return std::nullopt;
    return toText(L, -1);
}

// Calls.

bool JxLuaManager::CallFunction_0_0(const std::string& name, lua_State* L) const
{
    return callFunction(*this, L, name, noResults("CallFunction_0_0"));
}

bool JxLuaManager::CallFunction_0_1(const std::string& name, lua_State* L, int a) const
{
    return callFunction(*this, L, name, noResults("CallFunction_0_1"), a);
}

bool JxLuaManager::CallFunction_0_1_str(const std::string& name, lua_State* L, const std::string& a) const
{
    return callFunction(*this, L, name, noResults("CallFunction_0_1_str"), a);
}

bool JxLuaManager::CallFunction_0_1_void(const std::string& name, lua_State* L, void* a) const
{
    return callFunction(*this, L, name, noResults("CallFunction_0_1_void"), a);
}

bool JxLuaManager::CallFunction_0_2_void(const std::string& name, lua_State* L, void* a, void* b) const
{
    return callFunction(*this, L, name, noResults("CallFunction_0_2_void"), a, b);
}

bool JxLuaManager::CallFunction_0_2_string(const std::string& name, lua_State* L, const std::string& a,
                                           const std::string& b) const
{
    return callFunction(*this, L, name, noResults("CallFunction_0_2_string"), a, b);
}

bool JxLuaManager::CallFunction_0_2_table(const std::string& name, lua_State* L, const std::vector<int>& a,
                                          int b) const
{
    return callFunction(*this, L, name, noResults("CallFunction_0_2_table"), a, b);
}

bool JxLuaManager::CallFunction_0_3(const std::string& name, lua_State* L, void* a, float b, float c) const
{
    return callFunction(*this, L, name, noResults("CallFunction_0_3"), a, b, c);
}

bool JxLuaManager::CallFunction_0_4_void(const std::string& name, lua_State* L, void* a, void* b, float c,
                                         float d) const
{
    return callFunction(*this, L, name, noResults("CallFunction_0_4_void"), a, b, c, d);
}

bool JxLuaManager::CallFunction_0_4(const std::string& name, lua_State* L, float a, void* b, float c,
                                    float d) const
{
    return callFunction(*this, L, name, noResults("CallFunction_0_4"), a, b, c, d);
}

bool JxLuaManager::CallFunction_0_4_void_int_void_float(const std::string& name, lua_State* L, void* a, int b,
                                                        void* c, float d) const
{
    return callFunction(*this, L, name, noResults("CallFunction_0_4_void_int_void_float"), a, b, c, d);
}

bool JxLuaManager::CallFunction_0_4_JxLuaManagerParams(const std::string& name, lua_State* L,
                                                       const JxLuaManagerParams& a, const JxLuaManagerParams& b,
                                                       const JxLuaManagerParams& c,
                                                       const JxLuaManagerParams& d) const
{
    CallOptions options = noResults("CallFunction_0_4_JxLuaManagerParams");
    // Only this wrapper skips a non-function without logging; the others send it to lua_pcall.
    options.mOnlyFunctions = true;
    return callFunction(*this, L, name, options, a, b, c, d);
}

bool JxLuaManager::CallFunction_0_5(const std::string& name, lua_State* L, void* a, float b, float c, float d,
                                    float e) const
{
    return callFunction(*this, L, name, noResults("CallFunction_0_5"), a, b, c, d, e);
}

bool JxLuaManager::CallFunction_0_5_string(const std::string& name, lua_State* L, float a, void* b, float c,
                                           float d, const std::string& e) const
{
    return callFunction(*this, L, name, noResults("CallFunction_0_5_string"), a, b, c, d, e);
}

bool JxLuaManager::CallFunction_0_5_void_string(const std::string& name, lua_State* L, void* a, void* b, float c,
                                                float d, const std::string& e) const
{
    return callFunction(*this, L, name, noResults("CallFunction_0_5_void_string"), a, b, c, d, e);
}

bool JxLuaManager::CallFunction_0_5_void_string_void_float_string(const std::string& name, lua_State* L, void* a,
                                                                  const std::string& b, void* c, float d,
                                                                  const std::string& e) const
{
    return callFunction(*this, L, name, noResults("CallFunction_0_5_void_string_void_float_string"), a, b, c, d,
                        e);
}

bool JxLuaManager::CallFunction_0_5_void_int_void_float_string(const std::string& name, lua_State* L, void* a,
                                                               int b, void* c, float d,
                                                               const std::string& e) const
{
    return callFunction(*this, L, name, noResults("CallFunction_0_5_void_int_void_float_string"), a, b, c, d, e);
}

bool JxLuaManager::CallFunction_1_0(const std::string& name, lua_State* L, int& result) const
{
    // intResult zeroes result before the call is made.
    return callFunction(*this, L, name, intResult("CallFunction_1_0", result));
}

bool JxLuaManager::CallFunction_1_1(const std::string& name, lua_State* L, int a, void*& result) const
{
    // The int travels as a double, so Lua receives it through lua_pushnumber.
    return callFunction(*this, L, name, pointerResult("CallFunction_1_1", result), AsNumber{double(a)});
}

bool JxLuaManager::CallFunction_1_2_table(const std::string& name, lua_State* L, const std::vector<int>& a, int b,
                                          int& result) const
{
    return callFunction(*this, L, name, intResult("CallFunction_1_2_table", result), a, b);
}

bool JxLuaManager::CallFunction_1_2_void_table(const std::string& name, lua_State* L, const std::vector<int>& a,
                                               int b, void*& result) const
{
    return callFunction(*this, L, name, pointerResult("CallFunction_1_2_void_table", result), a, b);
}
