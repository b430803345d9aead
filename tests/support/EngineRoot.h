// An engine root without a render system, for tests that use resource groups
// (the group "PF", user files): made once per test process, kept to its end.
#pragma once

#include <string>

namespace Ogre
{
    class Root;
}

namespace EngineRoot
{
    Ogre::Root& get();

    // Adds a folder as a location of a resource group (made when missing).
    void addLocation(const std::string& folder, const std::string& group, bool writable = false);
    // Removes every location of the group and the group itself.
    void dropGroup(const std::string& group);
    // Loads the image codec plug-in the game lists, once; it is unloaded when the
    // tests end, before the engine's statics go (its shutdown cannot run after).
    void ensureImageCodec();
    // Parses a script of the project's "media" folder into the default group,
    // once per process, with the particle plug-in loaded first (it stays until
    // the tests end, its templates going before it).
    void parseMediaScript(const std::string& file);
}
