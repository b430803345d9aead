// What the check programs that build a race share: the engine root with its
// window, a race's resource groups (CheckScene::addRaceResources) and a Lua state
// that ran the game's "Main.lua" from beside plugins.cfg. The root goes first,
// then the Lua state, on every way out of the program.
#pragma once

#include "platform/PluginRoot.h"

#include <memory>
#include <string>

namespace Ogre
{
    class RenderWindow;
}
class CheckLog;
struct lua_State;

class CheckRace
{
public:
    // window stays null (and nothing else is made) without a render system.
    CheckRace(const std::string& pluginsFile, const std::string& sampleDir, const std::string& title, CheckLog& log);
    ~CheckRace();
    CheckRace(const CheckRace&) = delete;
    CheckRace& operator=(const CheckRace&) = delete;

    std::unique_ptr<platform::PluginRoot> root;
    Ogre::RenderWindow* window = nullptr;
    lua_State* lua = nullptr;
};
