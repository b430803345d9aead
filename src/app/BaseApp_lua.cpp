// The one Lua state of the game: "Main.lua" at start-up, further scripts through
// the Lua function "parseFile", and the panic handler.
#include "app/BaseApp.h"

#include "state/GameLog.h"
#include "state/GameResources.h"

#include <OgreLogManager.h>

#include <cstdio>
#include <exception>

extern "C"
{
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

extern BaseApp* baseApp;
lua_State* mPipeline = nullptr;

namespace
{
    int parseFileInternal(lua_State* L)
    {
        // A call without a text argument names no script.
        const char* name = lua_tostring(L, 1);
        if(baseApp && name)
            baseApp->parseFile(name);
        return 0;
    }

    void reportLuaFailure(const std::string& name, const std::string& error)
    {
        std::printf("Lua Main Script File Error [%s]", name.c_str());
        std::printf("Debug: %s", error.c_str());
        std::fflush(stdout);
        logCriticalText("[CRITICAL]: Lua Main Script File Error: " + error);
    }

    int LuaPanic(lua_State* L)
    {
        const char* message = mPipeline ? lua_tostring(L, -1) : nullptr;
        logCriticalText(std::string("[CRITICAL]: Lua Panic: ") + (message ? message : "(not a text)"));
        return 0;
    }
}

lua_State* BaseApp::getPipeline()
{
    return mPipeline;
}

void BaseApp::initLua()
{
    mPipeline = luaL_newstate();
    luaL_openlibs(mPipeline);
    lua_atpanic(mPipeline, LuaPanic);
}

void BaseApp::deInitLua()
{
    if(mPipeline)
    {
        lua_close(mPipeline);
        mPipeline = nullptr;
    }
}

void BaseApp::registerLuaFunctions()
{
    if(mPipeline)
        lua_register(mPipeline, "parseFile", parseFileInternal);
}

bool BaseApp::runLuaScript(const std::string& name)
{
    // Not found in any resource group: the engine's exception goes to main.
    Ogre::DataStreamPtr stream = openGameResource(name, "Lua");
    const std::string text = stream->getAsString();
    stream->close();

    if(luaL_loadbuffer(mPipeline, text.data(), text.size(), name.c_str()) == 0 && lua_pcall(mPipeline, 0, LUA_MULTRET, 0) == 0)
    {
        mLuaError = 0;
        return true;
    }
    const char* message = lua_tostring(mPipeline, -1);
    const std::string error = message ? message : "(not a text)";
    lua_pop(mPipeline, 1);
    mLuaError = 1;
    reportLuaFailure(name, error);
    return false;
}

void BaseApp::doLuaMainFile()
{
    if(!runLuaScript("Main.lua"))
        deInitLua();
}

void BaseApp::parseFile(const std::string& name)
{
    if(!mPipeline)
        return;
    // Reached from inside a running script: no exception may unwind through the
    // interpreter's frames, so a script that cannot be opened fails like one
    // that cannot be loaded, and the game goes on.
    try
    {
        runLuaScript(name);
    }
    catch(const std::exception& e)
    {
        mLuaError = 1;
        reportLuaFailure(name, e.what());
    }
}
