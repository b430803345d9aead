// Opening a file through the engine's resource groups the way the game always
// has: look in the named group first, then in every other group. The engine we
// build on no longer offers that search in one call.
#pragma once

#include <OgreDataStream.h>

#include <string>

// Throws the engine's file-not-found exception when no group holds the file.
Ogre::DataStreamPtr openGameResource(const std::string& name, const std::string& group);

// A file of the host file system as an engine stream named name (not the path),
// which owns the file and closes it with the stream; null when it cannot be
// opened. Writable opens create the file or empty it.
Ogre::DataStreamPtr openHostFile(const std::string& path, const std::string& name, bool writable = false);
