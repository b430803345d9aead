/*
 * Keeps, for each of 256 key codes, the character of its last press so that a release can ask for
 * it; codes outside that range are ignored on press and translate to 0.
 */
#include "platform/KeyText.h"

namespace
{
    bool isCharacter(unsigned int codePoint)
    {
        // Surrogate halves and values past 0x10FFFF are not characters and are stored as 0.
        const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
        return codePoint <= 0x10FFFF && !surrogate;
    }
}

namespace platform
{
    void KeyText::keyPressed(int keyCode, unsigned int text)
    {
        if(keyCode < 0 || keyCode >= static_cast<int>(mTexts.size()))
            return;
        mTexts[keyCode] = isCharacter(text) ? static_cast<wchar_t>(text) : 0;
    }

    wchar_t KeyText::translate(MyGUI::KeyCode key) const
    {
        const int code = key.getValue();
        if(code < 0 || code >= static_cast<int>(mTexts.size()))
            return 0;
        return mTexts[code];
    }
}
