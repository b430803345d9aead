// The engine's core headers (math, streams, the log) and the standard ones that
// nearly every file of the game includes; compiled once per build tree and
// reused by every target (cmake/KwTargets.cmake). Kept small on purpose: every
// compile loads it, and a header of the whole engine cost more than it saved
// (about 2.7 times the build's processor time). Files include what they use.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <OgrePrerequisites.h>
#include <OgreColourValue.h>
#include <OgreDataStream.h>
#include <OgreLogManager.h>
#include <OgreMatrix4.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>
