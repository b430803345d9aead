// Mouse and keys of the text layer: routing to the widgets, the widgets'
// callbacks, and the key capture with which the player rebinds a control.
#include "menus/UIMainMenuLabels.h"

#include "app/BaseApp.h"
#include "state/GameState.h"
#include "state/KeyNames.h"

#include <OgreTextAreaOverlayElement.h>

#include <algorithm>

void UIMainMenuLabels::mousePressed(const Ogre::Vector2& position)
{
    // Each widget is handed the position and decides for itself whether it was hit.
    UIBaseMenu::mousePressed(position);
    mButtons.forEach([&position](UIButton& button) { button.mousePressed(position); });
    mButtonTicks.forEach([&position](UIButtonTick& tick) { tick.mousePressed(position); });
    mLabels.forEach([&position](UILabel& label) { label.mousePressed(position); });
}

void UIMainMenuLabels::mouseReleased(const Ogre::Vector2& position, OIS::MouseButtonID button)
{
    // The click that starts a capture must not end it.
    const bool wasWaiting = mIsWaitingForKey;
    // Releasing over a binding label can start a capture through onLabelReleased and
    // startKeyCapture; wasWaiting is still false then, so that same release is never bound.
    UIMainMenuBackground::mouseReleased(position, button);
    mButtons.forEach([&position](UIButton& widget) { widget.mouseReleased(position); });
    mButtonTicks.forEach([&position](UIButtonTick& tick) { tick.mouseReleased(position); });
    mLabels.forEach([&position](UILabel& label) { label.mouseReleased(position); });
    // A mouse button becomes the binding only when mInputType is 1; otherwise the capture goes on
    // until keyUp.
    if(wasWaiting && mIsWaitingForKey && mModeContext.getGameState().mInputType == 1)
        bindCapturedButton(button);
}

void UIMainMenuLabels::mouseMoved(const Ogre::Vector2& position)
{
    // Tick buttons get presses and releases but no moves.
    UIMainMenuBackground::mouseMoved(position);
    mButtons.forEach([&position](UIButton& button) { button.mouseMoved(position); });
    mLabels.forEach([&position](UILabel& label) { label.mouseMoved(position); });
}

void UIMainMenuLabels::keyUp(MyGUI::KeyCode key, wchar_t)
{
    // Only a key's release binds it; presses never reach the capture.
    if(mIsWaitingForKey)
        bindCapturedKey(key);
}

void UIMainMenuLabels::startKeyCapture(unsigned int action, UILabel* label)
{
    // A second capture is refused while one is running, as are an action outside the binding range
    // and a null label.
    if(mIsWaitingForKey || action >= BindingCount || !label)
        return;
    mWaitingKeyAction = static_cast<InputKeyMapping>(action);
    mIsWaitingForKey = true;
    mWaitingKeyLabel = label;
    // The label stays fixed until endKeyCapture releases it.
    label->setFixed(true);
}

UILabel* UIMainMenuLabels::endKeyCapture()
{
    // Returns the label so the caller can caption it; with no capture running it returns null and
    // only clears the flag.
    UILabel* label = mWaitingKeyLabel;
    if(label)
        label->setFixed(false);
    mIsWaitingForKey = false;
    mWaitingKeyLabel = nullptr;
    return label;
}

void UIMainMenuLabels::cancelKeyCapture()
{
    if(mIsWaitingForKey)
        endKeyCapture();
}

void UIMainMenuLabels::finishCapture(const std::string& name, const std::function<void(GameState&)>& bind)
{
    // The capture is ended first, so even a nameless key ends it and releases the label.
    UILabel* label = endKeyCapture();
    // A key or button without a name keeps the old binding.
    if(name.empty())
        return;
    if(label && label->mTextArea)
        label->mTextArea->setCaption(toCaption(name));
    GameState& state = mModeContext.getGameState();
    bind(state);
    // Another action that had the key or button has lost it: its caption says so.
    setKeyText();
    state.savePlayerData();
}

void UIMainMenuLabels::bindCapturedKey(MyGUI::KeyCode key)
{
    // The numeric value of the MyGUI key is taken as the OIS key code as it is.
    const auto code = static_cast<OIS::KeyCode>(key.getValue());
    const InputKeyMapping action = mWaitingKeyAction;
    finishCapture(keyCodeToString(code), [this, code, action](GameState& state) {
        releaseBindingFromOthers(code, action);
        state.setKeyCode(code, action);
        // A keyboard binding clears the mouse button for the same action by setting it to -1.
        state.setMouseButton(-1, action);
    });
}

void UIMainMenuLabels::bindCapturedButton(OIS::MouseButtonID button)
{
    const InputKeyMapping action = mWaitingKeyAction;
    finishCapture(keyCodeToString(button), [this, button, action](GameState& state) {
        releaseBindingFromOthers(button, action);
        state.setKeyCode(OIS::KC_UNASSIGNED, action);
        state.setKeyCode(button, action);
    });
}

void UIMainMenuLabels::onButtonOver(UIButton*)
{
    playHoverSound();
}

void UIMainMenuLabels::onLabelOver(UILabel* label)
{
    // Hovering a track label updates the logo, best lap and description for that label's position
    // in the list.
    for(size_t i = 0; i < mTrackLabels.size(); ++i)
    {
        if(mTrackLabels[i] == label)
        {
            setTrackLogo(unsigned(i));
            setTrackBestTime(unsigned(i));
            setTrackDescription(unsigned(i));
        }
    }
    for(size_t i = 0; i < mCarLabels.size(); ++i)
    {
        if(mCarLabels[i] == label)
            setCarLogo(unsigned(i));
    }
    if(label && label->mTextArea &&
       std::find(mCharacterLabels.begin(), mCharacterLabels.end(), label) != mCharacterLabels.end())
    {
        STRKartwell& catalogue = mModeContext.getGameState().getSTRKartwell();
        // Character labels carry only titles, so the hovered character is found by comparing its
        // caption with the title of each available character.
        const std::string caption = label->mTextArea->getCaption().asUTF8();
        const std::vector<std::string> characters = catalogue.getArrayValue("", "available characters");
        // Every character of that title: the list may hold two.
        for(size_t j = 0; j < characters.size(); ++j)
        {
            if(catalogue.getCharacterTitle(characters[j]) == caption)
            {
                setCharacterLogo(unsigned(j));
                setBioDescription(unsigned(j));
            }
        }
    }
    playHoverSound();
}

void UIMainMenuLabels::onLabelReleased(UILabel* label)
{
    // Members of screens not built compare as null, so a null label acts on nothing.
    if(label)
        dispatchLabel(label);
    playClickSound();
}

void UIMainMenuLabels::dispatchLabel(UILabel* label)
{
    // The label's position in mKeyBindingLabels, or the size of that list when the label is not in
    // it.
    const size_t binding =
        size_t(std::find(mKeyBindingLabels.begin(), mKeyBindingLabels.end(), label) - mKeyBindingLabels.begin());
    // The order of the checks matters: the mode and list handlers get the label before the binding
    // labels and the exit and multiplayer controls, and whichever claims it ends the dispatch.
    if(label == mModeSinglePlayer)
        switchState(ModeSingleType);
    else if(label == mModeMultiPlayer)
        switchState(MultiIP);
    else if(dispatchModeLabel(label) || dispatchListLabel(label))
        return;
    else if(binding < BindingCount)
    {
        // "Reset Defaults" sits behind the twelve bindings and captures nothing.
        startKeyCapture(unsigned(binding), label);
    }
    else if(label == mExitYes)
    {
        // The answer Enter gives to the question shown.
        if(BaseApp* app = mModeContext.getBaseApp())
            app->setShutdown(false);
    }
    else if(label == mExitNo)
    {
        // In a championship the answer No goes back to the podium; otherwise it goes back to the
        // mode choice and selects the mode again.
        if(mGameMode == MenuChampionship)
            switchState(Podium);
        else
        {
            switchState(ModeSingleMulti);
            selectMode();
        }
    }
    else if(label == mMultiCreateRoom)
        switchState(MultiCreateRoom);
    else if(label == mMultiGetRooms)
        connectToServer();
    else if(label == mMultiJoinRoom)
        switchState(MultiJoinRoom);
    else
        dispatchOptionLabel(label);
}
