// Reads the game's settings from the Lua state of "Main.lua" by dotted keys
// ("Scene.Mirror.FOV") and calls its functions by name. No state of its own; a read
// walks the path anew and creates its missing tables. Load time, main thread only.
#pragma once

#include "app/JxLuaManagerParams.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

struct lua_State;

class JxLuaManager
{
public:
    // Kinds of the raw-memory array operations CopyVector and PasteVector.
    enum VectorKind
    {
        VectorInt32 = 0,
        VectorFloat = 1,
        VectorDouble = 2
    };

    // Reading a field. A missing field, a value of another kind and a blocked path
    // (a value other than a table on it) all give the default: no text, 0, false,
    // 0.0, null. Every read leaves the Lua stack as it found it.
    // The text is copied out of the interpreter before its value leaves the stack:
    // a number read as text exists only there.
    std::optional<std::string> ReadScalarString(const std::string& key, lua_State* L) const;
    int ReadScalarInt(const std::string& key, lua_State* L) const;
    bool ReadScalarBool(const std::string& key, lua_State* L) const;
    float ReadScalarFloat(const std::string& key, lua_State* L) const;
    double ReadScalarDouble(const std::string& key, lua_State* L) const;
    void* ReadScalarVoid(const std::string& key, lua_State* L) const;

    // Writing a field (an ordinary assignment); false when the path is blocked.
    // A null text clears the field.
    bool WriteScalarString(const std::string& key, lua_State* L, const char* value) const;
    bool WriteScalarInt(const std::string& key, lua_State* L, int value) const;
    bool WriteScalarFloat(const std::string& key, lua_State* L, float value) const;
    bool WriteScalarDouble(const std::string& key, lua_State* L, double value) const;
    bool WriteScalarVoid(const std::string& key, lua_State* L, void* value) const;

    // Arrays: the table at a whole path (no field name), raw element access.
    // Blocked paths give no text, -1, -1.0 and -1.0 (size -1).
    std::optional<std::string> ReadVectorString(const std::string& path, lua_State* L, int index) const;
    int ReadVectorInt(const std::string& path, lua_State* L, int index) const;
    float ReadVectorFloat(const std::string& path, lua_State* L, int index) const;
    double ReadVectorDouble(const std::string& path, lua_State* L, int index) const;
    int GetVectorSize(const std::string& path, lua_State* L) const;

    // Elements 1 to n (n = the table's length) into positions 0 to n - 1 of out,
    // which is resized to n; false (out untouched) when the path is blocked.
    bool CopyVectorString(const std::string& path, lua_State* L, std::vector<std::string>& out) const;
    bool CopyVectorInt(const std::string& path, lua_State* L, std::vector<int>& out) const;
    bool CopyVectorFloat(const std::string& path, lua_State* L, std::vector<float>& out) const;
    bool CopyVectorDouble(const std::string& path, lua_State* L, std::vector<double>& out) const;
    // The same into values placed stride bytes apart, at most maxCount of them;
    // returns how many were written, -1 when the path is blocked.
    int CopyVector(const std::string& path, lua_State* L, void* out, size_t stride, int kind,
                   size_t maxCount) const;

    bool WriteVectorString(const std::string& path, lua_State* L, int index, const char* value) const;
    bool WriteVectorInt(const std::string& path, lua_State* L, int index, int value) const;
    bool WriteVectorFloat(const std::string& path, lua_State* L, int index, float value) const;
    bool WriteVectorDouble(const std::string& path, lua_State* L, int index, double value) const;
    // Elements 1 to count from values placed stride bytes apart.
    bool PasteVector(const std::string& path, lua_State* L, const void* data, size_t stride, size_t count,
                     int kind) const;
    // Removes element index (1 to n) or, for an index above n, the last element;
    // false when the path is blocked or the index is below 1.
    bool TableRemove(const std::string& path, lua_State* L, int index) const;

    // Pushes the table at path (creating missing tables) and returns false; returns
    // true and pushes nothing when the path is blocked. The caller pops the table.
    bool FindTable(const std::string& path, lua_State* L) const;

    // Element index of the table at path, then the dotted fieldKey inside it.
    // Blocked paths and values on the way that are not tables give false, -1.0, no text.
    bool ReadVectorComplicatedBool(const std::string& path, const std::string& fieldKey, lua_State* L,
                                   int index) const;
    float ReadVectorComplicatedFloat(const std::string& path, const std::string& fieldKey, lua_State* L,
                                     int index) const;
    std::optional<std::string> ReadVectorComplicatedString(const std::string& path, const std::string& fieldKey,
                                                           lua_State* L, int index) const;

    // Calls: CallFunction_<results>_<arguments>[_<kinds>] calls the function stored
    // under a dotted name. Calls are protected: a missing function or a Lua error
    // is logged at critical level and the game goes on. The answer is true when
    // the function ran; a one-result call leaves its result at 0 (null) otherwise.
    // The Lua stack is left as it was found.
    bool CallFunction_0_0(const std::string& name, lua_State* L) const;
    bool CallFunction_0_1(const std::string& name, lua_State* L, int a) const;
    bool CallFunction_0_1_str(const std::string& name, lua_State* L, const std::string& a) const;
    bool CallFunction_0_1_void(const std::string& name, lua_State* L, void* a) const;
    bool CallFunction_0_2_void(const std::string& name, lua_State* L, void* a, void* b) const;
    bool CallFunction_0_2_string(const std::string& name, lua_State* L, const std::string& a,
                                 const std::string& b) const;
    bool CallFunction_0_2_table(const std::string& name, lua_State* L, const std::vector<int>& a, int b) const;
    bool CallFunction_0_3(const std::string& name, lua_State* L, void* a, float b, float c) const;
    bool CallFunction_0_4_void(const std::string& name, lua_State* L, void* a, void* b, float c, float d) const;
    bool CallFunction_0_4(const std::string& name, lua_State* L, float a, void* b, float c, float d) const;
    bool CallFunction_0_4_void_int_void_float(const std::string& name, lua_State* L, void* a, int b, void* c,
                                              float d) const;
    // Calls nothing (and logs nothing) when the value under the name is not a function.
    bool CallFunction_0_4_JxLuaManagerParams(const std::string& name, lua_State* L, const JxLuaManagerParams& a,
                                             const JxLuaManagerParams& b, const JxLuaManagerParams& c,
                                             const JxLuaManagerParams& d) const;
    bool CallFunction_0_5(const std::string& name, lua_State* L, void* a, float b, float c, float d,
                          float e) const;
    bool CallFunction_0_5_string(const std::string& name, lua_State* L, float a, void* b, float c, float d,
                                 const std::string& e) const;
    bool CallFunction_0_5_void_string(const std::string& name, lua_State* L, void* a, void* b, float c, float d,
                                      const std::string& e) const;
    bool CallFunction_0_5_void_string_void_float_string(const std::string& name, lua_State* L, void* a,
                                                        const std::string& b, void* c, float d,
                                                        const std::string& e) const;
    bool CallFunction_0_5_void_int_void_float_string(const std::string& name, lua_State* L, void* a, int b,
                                                     void* c, float d, const std::string& e) const;
    bool CallFunction_1_0(const std::string& name, lua_State* L, int& result) const;
    bool CallFunction_1_1(const std::string& name, lua_State* L, int a, void*& result) const;
    bool CallFunction_1_2_table(const std::string& name, lua_State* L, const std::vector<int>& a, int b,
                                int& result) const;
    bool CallFunction_1_2_void_table(const std::string& name, lua_State* L, const std::vector<int>& a, int b,
                                     void*& result) const;

    // Splitting a dotted key at its last ".": the path before it (earlier dots
    // stay in the path), the field name after it. No "." gives an empty path.
    std::string GetScalarPath(const std::string& key) const;
    std::string GetScalarName(const std::string& key) const;
    // Appends the pieces of text between any of the delimiter characters.
    void Tokenize(const std::string& text, std::vector<std::string>& tokens, const std::string& delimiters,
                  bool dropEmpty) const;
    // Pushes the tagged value (nil for an unknown kind, so later arguments keep their places).
    void ParseParam(lua_State* L, const JxLuaManagerParams& param) const;
};
