// Gives the precompiled-header target something to compile.
#include "KwPrecompiled.h"
