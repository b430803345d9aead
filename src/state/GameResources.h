// Opening a file through the engine's resource groups the way the game always
// has: look in the named group first, then in every other group. The engine we
// build on no longer offers that search in one call.
#pragma once

#include <OgreDataStream.h>

#include <string>

// Throws the engine's file-not-found exception when no group holds the file.
Ogre::DataStreamPtr openGameResource(const std::string& name, const std::string& group);
