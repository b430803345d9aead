// The character a key types, for the menus and the race chat, which read text when
// a key is released: the input library gives the text with the press only, so each
// key's last text is kept. Dead keys do not compose here: they type nothing.
#pragma once

#include "platform/KeyCode.h"

#include <array>

namespace platform
{
    class KeyText
    {
    public:
        // The text the input library gave with a key press (a Unicode code point, 0 for none).
        void keyPressed(int keyCode, unsigned int text);

        // The character of the key's last press; 0 when the key types nothing or
        // has not been pressed yet.
        wchar_t translate(MyGUI::KeyCode key) const;

    private:
        std::array<wchar_t, 256> mTexts{};
    };
}
