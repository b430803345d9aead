// The engine and library headers that nearly every file of the game includes;
// compiled once per build tree and reused by every target (cmake/KwTargets.cmake).
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <Ogre.h>
#include <OgreOverlayManager.h>
#include <OgreOverlayContainer.h>
#include <OgreFontManager.h>
