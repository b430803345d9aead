// The chat line of a networked race: a one-line box on translucent black in
// the top-right corner, hidden until Tab, whose line goes to every player of
// the room (the sender too) as a chat lobby message when Return is released;
// the race shows it when it comes back. Owned by MultiPlayerMode, which
// forwards Tab, key releases and frames, and through which alone it sends.
// Lives beside the race mode it calls (the race display's folder sits below
// the network code). Main thread; the box keeps at most 50 characters.
#pragma once

#include "app/ModeContext.h"
#include "platform/KeyCode.h"
#include "state/PlayerNames.h"
#include "ui/UIEditBox.h"

#include <OgreFrameListener.h>

class CustomTrayManager;
class GameState;
class MultiPlayerMode;

namespace Ogre
{
    class OverlayContainer;
}

class UIRaceMulti
{
public:
    static constexpr unsigned int MaxCharacters = MaxChatCharacters;
    static constexpr unsigned int ChatTries = 10;

    // metrics and clock: not owned, for tests; null uses the engine's.
    UIRaceMulti(const ModeContext& context, MultiPlayerMode* mode, const UIElementMetrics* metrics = nullptr,
                MillisecondClock* clock = nullptr);

    // Makes the background and the box, hidden and empty, in the tray
    // manager's free container at the overlays' viewport size. Without a
    // container (no trays: a race run without a window) there is no line.
    void load(CustomTrayManager* trayManager, const GameState& gameState);
    void load(Ogre::OverlayContainer* freeTray, float width, float height, const GameState& gameState);
    void frameStarted(const Ogre::FrameEvent& event);
    // The box edits its text; Return or the keypad's Enter sends a line that
    // is not empty and empties the box. Nothing while the box is hidden.
    void keyUp(MyGUI::KeyCode key, wchar_t character);
    // Hides a shown box; shows a hidden one emptied.
    void switchVisibleMessageWidget();
    void destroy(CustomTrayManager* trayManager);

    bool isShown() const { return mIsLoaded && mMessageBox.isVisible(); }
    const Ogre::UTFString& getText() const { return mMessageBox.mText; }

private:
    ModeContext mModeContext;
    MultiPlayerMode* mMultiPlayerMode;
    UIEditBox mMessageBox;
    bool mIsLoaded = false;
};
