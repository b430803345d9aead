/*
 * Opens the race checks' window on a root reading the given plug-ins, adds the race resources from
 * the sample folder and the plug-ins file's folder, and runs that folder's Main.lua in a new Lua
 * state.
 */
#include "CheckRace.h"

#include "CheckLog.h"
#include "CheckScene.h"

#include <OgreRoot.h>

extern "C"
{
#include <lauxlib.h>
#include <lualib.h>
}

#include <filesystem>

CheckRace::CheckRace(const std::string& pluginsFile, const std::string& sampleDir, const std::string& title,
                     CheckLog& log)
    : root(std::make_unique<platform::PluginRoot>(pluginsFile, "", "Ogre.log"))
{
    window = CheckScene::openWindow(*root, title);
    if(!window)
        return;
    const std::filesystem::path config = std::filesystem::path(pluginsFile).parent_path();
    CheckScene::addRaceResources(sampleDir, config.string());
    lua = luaL_newstate();
    luaL_openlibs(lua);
    log.check(luaL_dofile(lua, (config / "Main.lua").string().c_str()) == 0, "Main.lua runs");
}

CheckRace::~CheckRace()
{
    // The root goes before the Lua state is closed.
    root.reset();
    if(lua)
        lua_close(lua);
}
