/*
 * Exercises JxLuaManager against a fresh Lua state for each test, loaded with kScript. The
 * script's tables cover numbers, strings, booleans, nested and empty tables, a number standing
 * where a path expects a table, and an array of mixed elements. Reads, writes, calls and array
 * helpers are each checked for their result and for leaving the stack height unchanged. LogCapture
 * counts the critical lines they log. eval reads the state back through Lua itself, so these
 * checks do not rely on the readers under test.
 */
#include "app/JxLuaManager.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace
{
    // A script like "Main.lua": nested tables of every kind of value.
    const char* const kScript = R"(
        Scene = { Mirror = { FOV = 60, Aspect = 2.5 }, Name = "mirror" }
        Text = { Twelve = "12", Word = "abc", Empty = "" }
        Flags = { Off = false, On = true }
        Nums = { Zero = 0, Negative = -3.75 }
        Tables = { Inner = {} }
        Blocked = 5
        globalNumber = 7
        Cars = { { Body = { Mass = 1200, Name = "kart" }, Fast = true }, 42 }
    )";

    class JxLuaManagerTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Each test gets its own state, so tables created by one test's reads or writes never
            // reach another; TearDown closes it.
            L = luaL_newstate();
            luaL_openlibs(L);
            // On failure the error message is the value left on top of the stack, shown with the
            // assertion.
            ASSERT_EQ(luaL_dostring(L, kScript), 0) << lua_tostring(L, -1);
        }
        void TearDown() override { lua_close(L); }

        // The value of a Lua expression, as the script sees it.
        std::string eval(const std::string& expression)
        {
            // Wrapping in tostring turns nil, tables and booleans into comparable text, e.g. an
            // absent field gives "nil".
            const std::string chunk = "return tostring(" + expression + ")";
            EXPECT_EQ(luaL_dostring(L, chunk.c_str()), 0) << lua_tostring(L, -1);
            std::string result = lua_tostring(L, -1);
            // Popping the result keeps the stack height that the tests compare against.
            lua_pop(L, 1);
            return result;
        }

        lua_State* L = nullptr;
        JxLuaManager lua;
        LogCapture log;
    };

    // One key and the value each reader is expected to return for it; text is nullopt where
    // ReadScalarString gives no text, as for booleans, tables and missing keys.
    struct ReadCase
    {
        const char* key;
        std::optional<std::string> text;
        int integer;
        bool truth;
        float number;
    };

    // Integers truncate toward zero: 2.5 reads as 2 and -3.75 as -3. Truth follows Lua, so 0, ""
    // and an empty table read true, and only false and missing values read false. Strings that are
    // not numbers read 0 as int and as float.
    const ReadCase kReadCases[] = {
        {"Scene.Mirror.FOV", "60", 60, true, 60.0f},
        {"Scene.Mirror.Aspect", "2.5", 2, true, 2.5f},
        {"Scene.Name", "mirror", 0, true, 0.0f},
        {"Text.Twelve", "12", 12, true, 12.0f},
        {"Text.Word", "abc", 0, true, 0.0f},
        {"Text.Empty", "", 0, true, 0.0f},
        {"Flags.Off", std::nullopt, 0, false, 0.0f},
        {"Flags.On", std::nullopt, 0, true, 0.0f},
        {"Nums.Zero", "0", 0, true, 0.0f},
        {"Nums.Negative", "-3.75", -3, true, -3.75f},
        {"Tables.Inner", std::nullopt, 0, true, 0.0f},
        {"globalNumber", "7", 7, true, 7.0f},            // no "." : a global
        {"Scene.Mirror.Missing", std::nullopt, 0, false, 0.0f},
        {"Blocked.Sub.Key", std::nullopt, 0, false, 0.0f}, // a number lies on the path
        {"Scene.Name.Deeper", std::nullopt, 0, false, 0.0f},
    };
}

TEST_F(JxLuaManagerTest, ReadsEveryKindOfValueAndLeavesTheStackAsItWas)
{
    lua_pushstring(L, "caller's value");
    // The pushed string sits under whatever the readers push, so a reader that pops too much or
    // too little changes both the height and the top value.
    const int height = lua_gettop(L);
    for(const ReadCase& c : kReadCases)
    {
        SCOPED_TRACE(c.key);
        const std::optional<std::string> text = lua.ReadScalarString(c.key, L);
        // The text of a number exists only on the stack: it must have been copied
        // before the value was popped and the collector ran.
        lua_gc(L, LUA_GCCOLLECT, 0);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(lua.ReadScalarInt(c.key, L), c.integer);
        EXPECT_EQ(lua.ReadScalarBool(c.key, L), c.truth);
        EXPECT_FLOAT_EQ(lua.ReadScalarFloat(c.key, L), c.number);
        EXPECT_EQ(lua_gettop(L), height);
    }
    EXPECT_STREQ(lua_tostring(L, -1), "caller's value");
    EXPECT_EQ(log.criticalCount(), 0u);   // a missing value is no error
}

TEST_F(JxLuaManagerTest, ReadingAMissingKeyCreatesTheTablesOfItsPath)
{
    // The read returns the float default 0, yet it leaves Race and Race.Mirror behind as empty
    // tables while FOV itself stays unset.
    EXPECT_FLOAT_EQ(lua.ReadScalarFloat("Race.Mirror.FOV", L), 0.0f);
    EXPECT_EQ(eval("type(Race)"), "table");
    EXPECT_EQ(eval("type(Race.Mirror)"), "table");
    EXPECT_EQ(eval("next(Race.Mirror)"), "nil");
    EXPECT_EQ(eval("Race.Mirror.FOV"), "nil");
}

TEST_F(JxLuaManagerTest, ABlockedPathCreatesNothing)
{
    // Blocked is the number 5, so no table can be made beneath it, and each call below refuses or
    // reports nothing.
    EXPECT_EQ(lua.ReadScalarInt("Blocked.Sub.Key", L), 0);
    EXPECT_EQ(eval("Blocked"), "5");
    EXPECT_FALSE(lua.WriteScalarInt("Blocked.Sub.Key", L, 3));
    // -1 marks a value that is not a table, as distinct from an empty array.
    EXPECT_EQ(lua.GetVectorSize("Blocked", L), -1);
    EXPECT_TRUE(lua.FindTable("Blocked.Sub", L));   // true: blocked, nothing pushed
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(JxLuaManagerTest, SplitsKeysAtTheirLastDot)
{
    // Path and name come from the last dot: "a..b" splits into "a." and "b", a key without a dot
    // has an empty path, and a trailing dot leaves an empty name.
    const struct
    {
        const char* key;
        const char* path;
        const char* name;
    } cases[] = {
        {"Scene.Mirror.FOV", "Scene.Mirror", "FOV"},
        {"main", "", "main"},
        {"Scene.", "Scene", ""},
        {"a..b", "a.", "b"},
    };
    for(const auto& c : cases)
    {
        EXPECT_EQ(lua.GetScalarPath(c.key), c.path) << c.key;
        EXPECT_EQ(lua.GetScalarName(c.key), c.name) << c.key;
    }

    std::vector<std::string> tokens;
    // With the last argument true, empty pieces are dropped; with false, each one is kept,
    // including the one after the trailing dot.
    lua.Tokenize("a..b.", tokens, ".", true);
    EXPECT_EQ(tokens, (std::vector<std::string>{"a", "b"}));
    tokens.clear();
    lua.Tokenize("a..b.", tokens, ".", false);
    EXPECT_EQ(tokens, (std::vector<std::string>{"a", "", "b", ""}));
}

TEST_F(JxLuaManagerTest, CallsAreProtected)
{
    // onRace adds the list's length and n to calls, so the table call below can be checked through
    // calls.
    ASSERT_EQ(luaL_dostring(L, R"(
        calls = 0
        function main() calls = calls + 1 end
        function broken() error("track missing") end
        Hooks = { onRace = function(list, n) calls = calls + #list + n end }
        function answer() return 42 end
    )"), 0);

    const struct
    {
        const char* name;
        bool ran;
        const char* logged;   // part of the critical line, or null for none
    } cases[] = {
        {"main", true, nullptr},
        {"broken", false, "track missing"},
        {"absent", false, "\"absent\""},                // a script without the function
        {"Blocked.main", false, "\"Blocked.main\""},
    };
    for(const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        log.clear();
        const int height = lua_gettop(L);
        // Each failure returns false, logs exactly one critical line naming the cause or the key,
        // and leaves the stack as it found it. This holds for a Lua error, a missing function and
        // a path through a non-table.
        EXPECT_EQ(lua.CallFunction_0_0(c.name, L), c.ran);
        EXPECT_EQ(lua_gettop(L), height);
        EXPECT_EQ(log.criticalCount(), c.logged ? 1u : 0u);
        if(c.logged)
        {
            EXPECT_TRUE(log.contains(c.logged));
        }
    }
    // Only main ran, and only once.
    EXPECT_EQ(eval("calls"), "1");

    EXPECT_TRUE(lua.CallFunction_0_2_table("Hooks.onRace", L, {1, 2, 3}, 10));
    // 1 from main, plus 3 for the list {1, 2, 3}, plus n = 10, gives 14.
    EXPECT_EQ(eval("calls"), "14");

    int result = -1;
    EXPECT_TRUE(lua.CallFunction_1_0("answer", L, result));
    EXPECT_EQ(result, 42);
    // A failed call still writes its result parameter, resetting it to 0.
    EXPECT_FALSE(lua.CallFunction_1_0("broken", L, result));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(JxLuaManagerTest, TaggedArgumentsKeepTheirPlaces)
{
    ASSERT_EQ(luaL_dostring(L, R"(
        function describe(a, b, c, d) seen = tostring(a) .. "," .. tostring(b) .. "," .. tostring(c) .. "," .. tostring(d) end
    )"), 0);
    JxLuaManagerParams unknown = JxLuaManagerParams::fromInt(9);
    // Kind 7 matches no constructor, so this argument reaches Lua as nil while the others keep
    // their positions, as "3,nil,0.5,x" shows.
    unknown.mKind = 7;
    EXPECT_TRUE(lua.CallFunction_0_4_JxLuaManagerParams("describe", L, JxLuaManagerParams::fromInt(3), unknown,
                                                        JxLuaManagerParams::fromDouble(0.5),
                                                        JxLuaManagerParams::fromText("x")));
    EXPECT_EQ(eval("seen"), "3,nil,0.5,x");

    // Only this call checks for a function first, and quietly calls nothing.
    EXPECT_FALSE(lua.CallFunction_0_4_JxLuaManagerParams("globalNumber", L, unknown, unknown, unknown, unknown));
    EXPECT_EQ(log.criticalCount(), 0u);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(JxLuaManagerTest, WritesAndArrays)
{
    // Writes create each missing table on the path, here Written and Written.Deep.
    EXPECT_TRUE(lua.WriteScalarInt("Written.Deep.Count", L, 11));
    EXPECT_TRUE(lua.WriteScalarString("Written.Name", L, "kart"));
    EXPECT_TRUE(lua.WriteScalarFloat("topLevel", L, 1.5f));
    EXPECT_EQ(eval("Written.Deep.Count .. Written.Name .. topLevel"), "11kart1.5");

    const double values[] = {10.0, 20.0, 30.0};
    // The elements are read from values at a stride of sizeof(double) and stored as a Lua array
    // starting at index 1.
    EXPECT_TRUE(lua.PasteVector("List", L, values, sizeof(double), 3, JxLuaManager::VectorDouble));
    EXPECT_EQ(lua.GetVectorSize("List", L), 3);
    EXPECT_EQ(lua.ReadVectorInt("List", L, 2), 20);
    EXPECT_EQ(lua.ReadVectorString("List", L, 3), std::optional<std::string>("30"));
    // Index 4 is past the three elements, so there is no text.
    EXPECT_EQ(lua.ReadVectorString("List", L, 4), std::nullopt);

    // Copying stops at the caller's room.
    int copied[2] = {0, 0};
    // The list has three elements but the room holds two, so 2 are copied, and copied[1] holds the
    // second element, 20.
    EXPECT_EQ(lua.CopyVector("List", L, copied, sizeof(int), JxLuaManager::VectorInt32, 2), 2);
    EXPECT_EQ(copied[1], 20);

    const struct
    {
        int index;
        bool removed;
        std::vector<int> left;
    } removals[] = {
        {2, true, {10, 30}},
        {5, true, {10, 20}},       // above the length: the last element goes
        {0, false, {10, 20, 30}},
        {-100000, false, {10, 20, 30}},
    };
    for(const auto& r : removals)
    {
        SCOPED_TRACE(r.index);
        // The list is rebuilt before each removal so that every case starts from {10, 20, 30}.
        lua.PasteVector("List", L, values, sizeof(double), 3, JxLuaManager::VectorDouble);
        EXPECT_EQ(lua.TableRemove("List", L, r.index), r.removed);
        std::vector<int> left;
        EXPECT_TRUE(lua.CopyVectorInt("List", L, left));
        EXPECT_EQ(left, r.left);
    }
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(JxLuaManagerTest, ReadsFieldsOfArrayElements)
{
    // Cars[1] is a table, so the inner key is followed from it as a dotted path.
    EXPECT_FLOAT_EQ(lua.ReadVectorComplicatedFloat("Cars", "Body.Mass", L, 1), 1200.0f);
    EXPECT_EQ(lua.ReadVectorComplicatedString("Cars", "Body.Name", L, 1), std::optional<std::string>("kart"));
    EXPECT_TRUE(lua.ReadVectorComplicatedBool("Cars", "Fast", L, 1));
    // An element or a value on the way that is no table gives the default.
    EXPECT_FLOAT_EQ(lua.ReadVectorComplicatedFloat("Cars", "Body.Mass", L, 2), -1.0f);
    // Cars has only two elements, so element 3 is missing and also reads the default.
    EXPECT_FLOAT_EQ(lua.ReadVectorComplicatedFloat("Cars", "Body.Mass", L, 3), -1.0f);
    // Body.Name is the string "kart", so Mass cannot be looked up beneath it.
    EXPECT_FLOAT_EQ(lua.ReadVectorComplicatedFloat("Cars", "Body.Name.Mass", L, 1), -1.0f);
    EXPECT_EQ(lua_gettop(L), 0);
}
