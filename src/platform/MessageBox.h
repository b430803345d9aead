// The desktop's modal error box, as the game uses it for fatal errors.
// On this platform there is no box: the caption and the text go to standard error
// and, once the engine log exists, to "Ogre.log" at critical level.
#pragma once

#include <string>

namespace platform
{
    void showErrorMessageBox(const std::string& caption, const std::string& text);
}
