// The four option screens (graphics, input devices, sound, race) and what their
// arrows, tick boxes and value labels do. Every change goes into the game state
// and is saved to "player.str" at once; volumes and vertical sync act at once,
// full screen and resolution rebuild the menu, the rest is read by the next race.
#include "menus/UIMainMenuLabels.h"

#include "app/BaseApp.h"
#include "app/GameModeSwitcher.h"
#include "media/MusicProcessor.h"
#include "media/SoundsProcesser.h"
#include "platform/WindowSize.h"
#include "state/Conversions.h"
#include "state/GameState.h"
#include "state/KeyNames.h"

#include <GL/gl.h>
#include <OgrePanelOverlayElement.h>
#include <OgreRenderSystem.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreTextAreaOverlayElement.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
    constexpr float NoteSize = 16.0f;
    constexpr float ListSize = 46.0f;
    constexpr float NameRight = 181.0f;
    constexpr float ValueLeft = 194.0f;
    // X positions of the lower and raise arrows, shared by every row that has arrows. Each arrow
    // and tick is a square of ArrowSize.
    constexpr float LowerArrow = 250.0f;
    constexpr float RaiseArrow = 280.0f;
    constexpr float ArrowSize = 12.0f;
    // Range of the opponent count that stepOpponents allows: 3 to 11 inclusive.
    constexpr unsigned int MinOpponents = 3;
    constexpr unsigned int MaxOpponents = 11;
    // Gamma range kept by stepGamma, which moves in steps of 0.1.
    constexpr float MinGamma = 0.5f;
    constexpr float MaxGamma = 3.0f;
    // Group names. Labels, buttons and ticks added under one name are shown together by the show
    // methods below.
    const char* const GraphicsLabels = "mOptionGraphicsLabel";
    const char* const GraphicsWidgets = "mGraphics";
    const char* const InputGroup = "mInputType";
    const char* const SoundGroup = "mSoundVolume";
    const char* const RaceGroup = "mOptionRace";
    const char* const LowerPicture = "OriginalButtonDown";
    const char* const RaisePicture = "OriginalButtonUp";
    const char* const TickPicture = "OriginalButtonTick";
    const char* const VideoModeOption = "Video Mode";

    // Index i names InputKeyMapping(i), as setKeyText and releaseBindingFromOthers read them. The
    // starred entries are the ones the note "* Not Available in Championship and Time Trial"
    // refers to.
    const char* const ActionNames[UIMainMenuLabels::BindingCount] = {
        "Turn Left",  "Turn Right",   "Accelerate",   "Brake",        "Gear Up", "Gear Down",
        "Change View", "Hand Brake", "Weapon Burn*", "Weapon Bomb*", "Nitro*",  "Drop Camera*",
    };

    const char* const OptionNames[] = {"Graphics",    "Input Devices", "Sound",   "Race Options", "High Scores",
                                       "Change Name", "Trophies",      "Credits", "About"};

    Ogre::RenderSystem* renderSystem()
    {
        Ogre::Root* root = Ogre::Root::getSingletonPtr();
        // Null when no Root exists yet, and every caller below then returns an empty value or does
        // nothing.
        return root ? root->getRenderSystem() : nullptr;
    }

    // The render system's "Video Mode": its current value and the values it may take.
    std::string currentVideoMode()
    {
        Ogre::RenderSystem* system = renderSystem();
        if(!system)
            return std::string();
        // The map is returned by value, so later lookups read this snapshot and not the live
        // options.
        const Ogre::ConfigOptionMap options = system->getConfigOptions();
        const auto option = options.find(VideoModeOption);
        return option == options.end() ? std::string() : option->second.currentValue;
    }

    std::vector<std::string> videoModes()
    {
        Ogre::RenderSystem* system = renderSystem();
        if(!system)
            return {};
        const Ogre::ConfigOptionMap options = system->getConfigOptions();
        const auto option = options.find(VideoModeOption);
        return option == options.end() ? std::vector<std::string>()
                                       : std::vector<std::string>(option->second.possibleValues.begin(),
                                                                  option->second.possibleValues.end());
    }

    // Width and height of a "Video Mode" value; false when it holds no such pair.
    bool videoModeSize(const std::string& mode, unsigned int& width, unsigned int& height)
    {
        int w = 0;
        int h = 0;
        // A blank in a scanf format matches any run of white space, including none. So "1280 x 720
        // @ 32-bit colour" gives 1280 and 720, and "800x600" also parses. Zero or negative sizes
        // are rejected. On failure width and height are left untouched.
        if(std::sscanf(mode.c_str(), "%d x %d", &w, &h) != 2 || w <= 0 || h <= 0)
            return false;
        width = unsigned(w);
        height = unsigned(h);
        return true;
    }

    // What the OpenGL driver calls itself; empty without a running OpenGL render system.
    std::string driverText(GLenum which)
    {
        Ogre::RenderSystem* system = renderSystem();
        // glGetString is only called when the active render system names itself OpenGL and has
        // capabilities. Any other renderer gives an empty text instead of a GL call.
        if(!system || system->getName().find("OpenGL") == std::string::npos || !system->getCapabilities())
            return std::string();
        const GLubyte* text = glGetString(which);
        return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
    }
}

// Turns a stored fraction into a level from 0 to VolumeLevels. Values below 0 or above 1 are
// clamped, and NaN or infinity counts as 0.
unsigned int UIMainMenuLabels::volumeLevel(float volume)
{
    const float clamped = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    // A level stored as n / 9 must read back as n, not n - 1.
    return std::min(VolumeLevels, unsigned(clamped * float(VolumeLevels) + 1e-4f));
}

std::string UIMainMenuLabels::cutDriverText(const std::string& text)
{
    // Text longer than DriverTextLength is cut to that many characters and gets "..." added.
    // Shorter or empty text is returned as is.
    return text.size() <= DriverTextLength ? text : text.substr(0, DriverTextLength) + "...";
}

// The arrow is registered in mButtons under group, so its group's show call shows it. mListener is
// set so its release reaches onButtonReleased.
UIButton* UIMainMenuLabels::createArrow(const Ogre::Matrix4& screen, const std::string& group, float x, float y,
                                        const std::string& picture)
{
    UIButton* button = mButtons.add(group);
    button->loadBackground(picture);
    // Without a main background the button gets no position or size.
    if(mMainBackground)
        button->init(screen, mMainBackground, Ogre::Vector4(x, y, ArrowSize, ArrowSize), true);
    button->mListener = this;
    return button;
}

UIButtonTick* UIMainMenuLabels::createTick(const Ogre::Matrix4& screen, const std::string& group, float x, float y,
                                           bool ticked, bool active)
{
    UIButtonTick* tick = mButtonTicks.add(group);
    tick->loadBackground(TickPicture);
    // Without a background, mTicked is still set, so onButtonReleased and the flags read the right
    // state.
    if(mMainBackground)
        tick->init(screen, mMainBackground, Ogre::Vector4(x, y, ArrowSize, ArrowSize), ticked, active);
    else
        tick->mTicked = ticked;
    tick->mListener = this;
    return tick;
}

// Creates the option list only when it is empty. If createLabelsOptionsMain already built it,
// those labels and their indexes are kept.
void UIMainMenuLabels::createOptionListIfMissing(const Ogre::Matrix4& screen)
{
    if(!mOptionLabels.empty())
        return;
    for(unsigned int i = 0; i < sizeof(OptionNames) / sizeof(OptionNames[0]); ++i)
        mOptionLabels.push_back(
            createMenuLabel(screen, OptionListGroup, 333, 64.0f + 25.0f * float(i), ListSize, OptionNames[i], false));
}

void UIMainMenuLabels::createLabelsOptionsGraphics(const Ogre::Matrix4& screen)
{
    createOptionListIfMissing(screen);
    const GameState& state = mModeContext.getGameState();
    const Ogre::RenderWindow* window = mModeContext.getRenderWindow();
    const auto right = Ogre::TextAreaOverlayElement::Right;
    // Names are right-aligned to end at NameRight (181), and values start at ValueLeft (194),
    // leaving a gap between them. Rows go down by 20 from 62.
    auto name = [&](float y, const char* text) {
        createMenuLabel(screen, GraphicsLabels, NameRight, y, TextSize, text, true, right);
    };

    name(62, "Vendor");
    createMenuLabel(screen, GraphicsLabels, ValueLeft, 62, TextSize, cutDriverText(driverText(GL_VENDOR)), true);
    name(82, "Renderer");
    createMenuLabel(screen, GraphicsLabels, ValueLeft, 82, TextSize, cutDriverText(driverText(GL_RENDERER)), true);
    name(102, "Shadows");
    mShadowsTick = createTick(screen, GraphicsWidgets, ValueLeft, 102, state.mShadows);
    name(122, "VSync");
    // The live window's state is preferred over the stored flag. The flag is used only when there
    // is no window.
    mVSyncTick = createTick(screen, GraphicsWidgets, ValueLeft, 122, window ? window->isVSyncEnabled() : state.mVSync);
    name(142, "Fullscreen");
    mFullscreenTick =
        createTick(screen, GraphicsWidgets, ValueLeft, 142, window ? window->isFullScreen() : state.mFullscreen);
    name(162, "Resolution");
    // Shows the render system's current mode. Clicking the label cycles modes through
    // nextVideoMode, and "apply" sets the shown one.
    mGraphicsResolution = createMenuLabel(screen, GraphicsLabels, ValueLeft, 162, TextSize, currentVideoMode(), false);
    mGraphicsApply = createMenuLabel(screen, GraphicsLabels, ValueLeft, 162, TextSize, "apply", false);
    // "apply" starts one space after the end of the mode text, measured in the resolution label's
    // own text area.
    mGraphicsApply->mTextArea->setLeft(mGraphicsResolution->mTextArea->getLeft() +
                                       getTextWidth(currentVideoMode(), mGraphicsResolution->mTextArea) + SpaceWidth);
    name(182, "Specular Player");
    mSpecularPlayerTick = createTick(screen, GraphicsWidgets, ValueLeft, 182, state.mAdvLightingPlayer);
    name(202, "Attenuation Player");
    mAttenuationPlayerTick =
        createTick(screen, GraphicsWidgets, ValueLeft, 202, state.mAttenuationPlayer, state.mAdvLightingPlayer);
    name(222, "Specular AI");
    mSpecularAITick = createTick(screen, GraphicsWidgets, ValueLeft, 222, state.mAdvLightingAI);
    name(242, "Gamma");
    mGammaValue =
        createMenuLabel(screen, GraphicsLabels, ValueLeft, 242, TextSize, Conversions::JxToString(state.getGamma(), 1, 3),
                        true);
    mGammaDown = createArrow(screen, GraphicsWidgets, LowerArrow, 242, LowerPicture);
    mGammaUp = createArrow(screen, GraphicsWidgets, RaiseArrow, 242, RaisePicture);
}

void UIMainMenuLabels::createLabelsOptionsInput(const Ogre::Matrix4& screen)
{
    const GameState& state = mModeContext.getGameState();
    // Input type 0 is the keyboard and 1 the mouse; any other value shows an empty caption.
    const char* type = state.mInputType == 0 ? "Keyboard" : state.mInputType == 1 ? "Mouse" : "";
    mInputTypeValue =
        createMenuLabel(screen, InputGroup, ValueLeft, 62, TextSize, type, true, Ogre::TextAreaOverlayElement::Right);
    mInputTypeLeft = createArrow(screen, InputGroup, LowerArrow, 62, LowerPicture);
    mInputTypeRight = createArrow(screen, InputGroup, RaiseArrow, 62, RaisePicture);
    for(unsigned int i = 0; i < BindingCount; ++i)
        createMenuLabel(screen, InputGroup, 20, 82.0f + 20.0f * float(i), TextSize, ActionNames[i], true);
    createMenuLabel(screen, InputGroup, 20, 322, NoteSize, "* Not Available in Championship and Time Trial", true);
    createMenuLabel(screen, InputGroup, 20, 332, NoteSize, "** Use Tab in Multiplayer to Display Chat Input", true);

    mKeyBindingLabels.clear();
    for(unsigned int i = 0; i < BindingCount; ++i)
        mKeyBindingLabels.push_back(createMenuLabel(screen, InputGroup, 200, 82.0f + 20.0f * float(i), TextSize, "", false));
    // Captions are filled before "Reset Defaults" is appended. setKeyText stops at BindingCount
    // entries, so that extra label is never overwritten with a key name.
    setKeyText();
    mInputResetDefaults = createMenuLabel(screen, InputGroup, 120, 342, TextSize, "Reset Defaults", false);
    mKeyBindingLabels.push_back(mInputResetDefaults);
}

void UIMainMenuLabels::createLabelsOptionsSound(const Ogre::Matrix4& screen)
{
    const auto right = Ogre::TextAreaOverlayElement::Right;
    createMenuLabel(screen, SoundGroup, NameRight, 62, TextSize, "SoundFX", true, right);
    // Volume captions start empty; showOptionSoundLabels fills them each time the screen opens.
    mSoundFXValue = createMenuLabel(screen, SoundGroup, ValueLeft, 62, TextSize, "", true, right);
    mSoundFXDown = createArrow(screen, SoundGroup, LowerArrow, 62, LowerPicture);
    mSoundFXUp = createArrow(screen, SoundGroup, RaiseArrow, 62, RaisePicture);
    createMenuLabel(screen, SoundGroup, NameRight, 82, TextSize, "Music", true, right);
    mMusicValue = createMenuLabel(screen, SoundGroup, ValueLeft, 82, TextSize, "", true, right);
    mMusicDown = createArrow(screen, SoundGroup, LowerArrow, 82, LowerPicture);
    mMusicUp = createArrow(screen, SoundGroup, RaiseArrow, 82, RaisePicture);
}

void UIMainMenuLabels::createLabelsOptionsRace(const Ogre::Matrix4& screen)
{
    const GameState& state = mModeContext.getGameState();
    const auto right = Ogre::TextAreaOverlayElement::Right;
    createMenuLabel(screen, RaceGroup, NameRight, 62, TextSize, "Number of Opponents", true, right);
    mOpponentsValue =
        createMenuLabel(screen, RaceGroup, ValueLeft, 62, TextSize, Conversions::JxToString(state.getAICount()), true);
    mOpponentsDown = createArrow(screen, RaceGroup, LowerArrow, 62, LowerPicture);
    mOpponentsUp = createArrow(screen, RaceGroup, RaiseArrow, 62, RaisePicture);
    createMenuLabel(screen, RaceGroup, NameRight, 82, TextSize, "Transmission", true, right);
    mTransmissionValue =
        createMenuLabel(screen, RaceGroup, ValueLeft, 82, TextSize, state.mTransmission == 1 ? "Auto" : "Manual", false);
    mTransmissionValue->mTextArea->setFontName(CaptionFont);
    createMenuLabel(screen, RaceGroup, NameRight, 102, TextSize, "Speed Display", true, right);
    mSpeedDisplayValue =
        createMenuLabel(screen, RaceGroup, ValueLeft, 102, TextSize, state.mSpeedo ? "Kph" : "Mph", false);
    mSpeedDisplayValue->mTextArea->setFontName(CaptionFont);
    createMenuLabel(screen, RaceGroup, NameRight, 122, TextSize, "Rearview Mirror", true, right);
    mMirrorTick = createTick(screen, RaceGroup, ValueLeft, 122, state.mMirror);
    createMenuLabel(screen, RaceGroup, NameRight, 142, TextSize, "Timetrial Ghost", true, right);
    mGhostTick = createTick(screen, RaceGroup, ValueLeft, 142, state.mGhost);
}

void UIMainMenuLabels::showOptionLabels()
{
    mLabels.show(OptionListGroup);
    if(mVersionLabel)
        mVersionLabel->show();
}

void UIMainMenuLabels::showOptionGraphicsLabels()
{
    // The caption is reset to the mode in use, so a mode that was browsed but not applied is
    // dropped when the screen opens again.
    if(mGraphicsResolution)
        mGraphicsResolution->mTextArea->setCaption(toCaption(currentVideoMode()));
    mLabels.show(GraphicsLabels);
    mButtons.show(GraphicsWidgets);
    mButtonTicks.show(GraphicsWidgets);
}

void UIMainMenuLabels::showOptionInputLabels()
{
    mLabels.show(InputGroup);
    mButtons.show(InputGroup);
}

void UIMainMenuLabels::showOptionSoundLabels()
{
    const GameState& state = mModeContext.getGameState();
    if(mSoundFXValue)
        mSoundFXValue->mTextArea->setCaption(std::to_string(volumeLevel(state.getFXVolume())));
    if(mMusicValue)
        mMusicValue->mTextArea->setCaption(std::to_string(volumeLevel(state.getMusicVolume())));
    mButtons.show(SoundGroup);
    mLabels.show(SoundGroup);
}

void UIMainMenuLabels::showOptionRaceLabels()
{
    mButtons.show(RaceGroup);
    mButtonTicks.show(RaceGroup);
    mLabels.show(RaceGroup);
}

// Writes one caption per action, from the game state's bindings.
void UIMainMenuLabels::setKeyText()
{
    const GameState& state = mModeContext.getGameState();
    // The count is capped by both BindingCount and the label count, so it works before the labels
    // exist and ignores labels appended after the bindings.
    const size_t count = std::min<size_t>(BindingCount, mKeyBindingLabels.size());
    for(size_t i = 0; i < count; ++i)
    {
        const auto action = static_cast<InputKeyMapping>(i);
        const OIS::KeyCode key = state.getKeyCode(action);
        const int button = state.getMouseID(action);
        std::string caption;
        // A key takes precedence over a mouse button. An action with neither gets an empty
        // caption.
        if(key != OIS::KC_UNASSIGNED)
            caption = keyCodeToString(key);
        else if(button >= 0)
            caption = keyCodeToString(static_cast<OIS::MouseButtonID>(button));
        mKeyBindingLabels[i]->mTextArea->setCaption(toCaption(caption));
    }
    // Steering follows the mouse's movement when the mouse drives.
    const bool mouse = state.mInputType == 1;
    // Only the first two rows, Turn Left and Turn Right, are affected. In mouse mode they are
    // inactive and get a fixed caption; in keyboard mode they are made active again.
    for(size_t i = 0; i < std::min<size_t>(2, count); ++i)
    {
        mKeyBindingLabels[i]->setActive(!mouse);
        if(mouse)
            mKeyBindingLabels[i]->mTextArea->setCaption(i == 0 ? "Move Mouse Left" : "Move Mouse Right");
    }
}

void UIMainMenuLabels::releaseBindingFromOthers(OIS::KeyCode key, InputKeyMapping action)
{
    // Only the actions this screen shows: the cheat keys cannot be seen or set again here.
    GameState& state = mModeContext.getGameState();
    for(unsigned int i = 0; i < BindingCount; ++i)
    {
        const auto other = static_cast<InputKeyMapping>(i);
        // This clears the key from every other shown action, so after a rebinding the key drives
        // only the given action. The given action's own binding is not touched.
        if(other != action && state.getKeyCode(other) == key)
            state.setKeyCode(OIS::KC_UNASSIGNED, other);
    }
}

void UIMainMenuLabels::releaseBindingFromOthers(OIS::MouseButtonID button, InputKeyMapping action)
{
    GameState& state = mModeContext.getGameState();
    for(unsigned int i = 0; i < BindingCount; ++i)
    {
        const auto other = static_cast<InputKeyMapping>(i);
        if(other != action && state.getMouseID(other) == int(button))
            state.setMouseButton(-1, other);
    }
}

void UIMainMenuLabels::stepVolume(bool up, bool music)
{
    GameState& state = mModeContext.getGameState();
    // The volume is stepped as a whole level and clamped to 0..VolumeLevels. For example, level 0
    // with down stays 0, and is still written, saved and applied.
    unsigned int level = volumeLevel(music ? state.getMusicVolume() : state.getFXVolume());
    if(up && level < VolumeLevels)
        ++level;
    else if(!up && level > 0)
        --level;
    // The level goes back to a fraction, and volumeLevel reads that fraction back to the same
    // level.
    const float volume = float(level) / float(VolumeLevels);
    UILabel* value = music ? mMusicValue : mSoundFXValue;
    value->mTextArea->setCaption(std::to_string(level));
    if(music)
        state.setMusicVolume(volume);
    else
        state.setFXVolume(volume);
    // Saved before the processors change, so the file holds the new volume even if applying it
    // fails.
    state.savePlayerData();
    if(music)
        mModeContext.getMusicProcessor().setVolume(volume);
    else
        mModeContext.getSoundsProcesser().setVolume(volume);
}

void UIMainMenuLabels::stepGamma(bool up)
{
    GameState& state = mModeContext.getGameState();
    float gamma = state.getGamma();
    // Half a step of room: the stored value is rounded to one decimal but is still a float.
    if(up && gamma < MaxGamma - 0.05f)
        gamma += 0.1f;
    else if(!up && gamma > MinGamma + 0.05f)
        gamma -= 0.1f;
    else
        return;
    state.setGamma(gamma);
    // The caption is read back from the state, so it shows the value as the state stores it.
    mGammaValue->mTextArea->setCaption(Conversions::JxToString(state.getGamma(), 1, 3));
    state.savePlayerData();
}

void UIMainMenuLabels::stepOpponents(bool up)
{
    GameState& state = mModeContext.getGameState();
    // The count is computed as an int, so 0 minus 1 gives -1 instead of wrapping. 11 up gives 12,
    // which is out of range, so the state and caption are left as they were.
    const int count = int(state.getAICount()) + (up ? 1 : -1);
    if(count >= int(MinOpponents) && count <= int(MaxOpponents))
    {
        state.setAICount(unsigned(count));
        state.setAICountInRace(unsigned(count));
        mOpponentsValue->mTextArea->setCaption(Conversions::JxToString(state.getAICountInRace()));
    }
    // Saving happens even when the step was rejected.
    state.savePlayerData();
}

void UIMainMenuLabels::switchFullscreen()
{
    GameState& state = mModeContext.getGameState();
    // The tick has already changed when its release arrives, so its mTicked is the new choice.
    const bool full = mFullscreenTick->mTicked;
    state.mFullscreen = full;
    if(Ogre::RenderWindow* window = mModeContext.getRenderWindow())
    {
        unsigned int width = window->getWidth();
        unsigned int height = window->getHeight();
        // Into full screen at the chosen mode; out of it at the size the window has.
        if(!full || videoModeSize(currentVideoMode(), width, height))
            window->setFullscreen(full, width, height);
    }
    // The caption is refreshed and the data saved before recreateMenu runs.
    mGraphicsResolution->mTextArea->setCaption(toCaption(currentVideoMode()));
    state.savePlayerData();
    if(GameModeSwitcher* switcher = mModeContext.getGameModeSwitcher())
        switcher->recreateMenu();
}

void UIMainMenuLabels::nextVideoMode()
{
    // Without a render system or a "Video Mode" option the list is empty, and the click does
    // nothing.
    const std::vector<std::string> modes = videoModes();
    if(modes.empty())
        return;
    const std::string caption = mGraphicsResolution->mTextArea->getCaption().asUTF8();
    const auto match = std::find(modes.begin(), modes.end(), caption);
    std::string next;
    // A caption that is not in the list jumps to the second mode, or to the first when only one
    // exists. With modes A, B, C, caption C wraps to A. Only the caption moves; nothing changes
    // until "apply".
    if(match == modes.end())
        next = modes.size() > 1 ? modes[1] : modes[0];
    else
        next = std::next(match) == modes.end() ? modes.front() : *std::next(match);
    mGraphicsResolution->mTextArea->setCaption(toCaption(next));
    // "apply" is moved so it stays one space after the new, possibly wider, mode text.
    mGraphicsApply->mTextArea->setLeft(mGraphicsResolution->mTextArea->getLeft() +
                                       getTextWidth(next, mGraphicsResolution->mTextArea) + SpaceWidth);
}

void UIMainMenuLabels::applyVideoMode()
{
    const std::string mode = mGraphicsResolution->mTextArea->getCaption().asUTF8();
    unsigned int width = 0;
    unsigned int height = 0;
    Ogre::RenderSystem* system = renderSystem();
    // A caption that is no video mode of this render system changes nothing.
    if(!system || !videoModeSize(mode, width, height))
        return;
    // The caption must parse as a size and also be one of the render system's own values.
    const std::vector<std::string> modes = videoModes();
    if(std::find(modes.begin(), modes.end(), mode) == modes.end())
        return;
    // The option is set in the render system first, then recorded in mResolution for saving.
    system->setConfigOption(VideoModeOption, mode);
    GameState& state = mModeContext.getGameState();
    state.mResolution = mode;
    if(Ogre::RenderWindow* window = mModeContext.getRenderWindow())
    {
        // A full-screen window is switched to the new size directly. A windowed one goes through
        // the paths below.
        if(window->isFullScreen())
            window->setFullscreen(true, width, height);
        // The engine would only record a windowed size: the window is asked for
        // it, and the mouse learns the size the window got.
        else if(platform::resizeWindow(window, width, height))
        {
            if(BaseApp* app = mModeContext.getBaseApp())
                app->windowResized(window);
        }
        else
            window->resize(width, height);
    }
    state.savePlayerData();
    if(GameModeSwitcher* switcher = mModeContext.getGameModeSwitcher())
        switcher->recreateMenu();
}

// Returns true when the label belongs to the option screens and has been acted on.
bool UIMainMenuLabels::dispatchOptionLabel(UILabel* label)
{
    GameState& state = mModeContext.getGameState();
    const auto option = std::find(mOptionLabels.begin(), mOptionLabels.end(), label);
    if(option != mOptionLabels.end())
    {
        setWindowTitle("Options: " + std::string(label->mTextArea->getCaption().asUTF8()));
        // The offset in the list picks the state, OptionGraphics + i, in the order of OptionNames.
        switchState(static_cast<SinglePlayerMenuStates>(OptionGraphics + (option - mOptionLabels.begin())));
    }
    else if(label == mInputResetDefaults)
    {
        // Every mapping goes back to its default, the captions are rewritten, and the result is
        // saved.
        state.setDefaultKeyCodeMappers();
        setKeyText();
        state.savePlayerData();
    }
    else if(label == mGraphicsResolution)
        nextVideoMode();
    else if(label == mGraphicsApply)
        applyVideoMode();
    else if(label == mTransmissionValue)
    {
        // The value toggles between 0 and 1. Any value other than 1, including an unexpected one,
        // becomes 1, "Auto".
        state.mTransmission = state.mTransmission == 1 ? 0 : 1;
        label->mTextArea->setCaption(state.mTransmission == 1 ? "Auto" : "Manual");
        state.savePlayerData();
    }
    else if(label == mSpeedDisplayValue)
    {
        state.mSpeedo = !state.mSpeedo;
        label->mTextArea->setCaption(state.mSpeedo ? "Kph" : "Mph");
        state.savePlayerData();
    }
    else
        return false;
    return true;
}

void UIMainMenuLabels::onButtonReleased(UIButton* button)
{
    GameState& state = mModeContext.getGameState();
    // The tick boxes whose flag is only stored, for the next race to read.
    const std::pair<UIButtonTick*, bool*> storedFlags[] = {
        {mShadowsTick, &state.mShadows},           {mMirrorTick, &state.mMirror},
        {mGhostTick, &state.mGhost},               {mAttenuationPlayerTick, &state.mAttenuationPlayer},
        {mSpecularAITick, &state.mAdvLightingAI},  {mSpecularPlayerTick, &state.mAdvLightingPlayer},
    };
    const auto flag = std::find_if(std::begin(storedFlags), std::end(storedFlags),
                                   [button](const auto& entry) { return button && entry.first == button; });
    if(flag != std::end(storedFlags))
    {
        *flag->second = flag->first->mTicked;
        // Attenuation needs the advanced lighting; its own tick and flag stay.
        if(flag->first == mSpecularPlayerTick)
            mAttenuationPlayerTick->setActive(state.mAdvLightingPlayer);
        state.savePlayerData();
    }
    else if(button == mVSyncTick)
    {
        state.mVSync = mVSyncTick->mTicked;
        if(Ogre::RenderWindow* window = mModeContext.getRenderWindow())
        {
            // V-sync acts on the live window at once. When it is switched on, the interval is set
            // to 1, which syncs every frame.
            window->setVSyncEnabled(state.mVSync);
            if(state.mVSync)
                window->setVSyncInterval(1);
        }
        state.savePlayerData();
    }
    else if(button == mFullscreenTick)
        switchFullscreen();
    else if(button == mGammaDown || button == mGammaUp)
        stepGamma(button == mGammaUp);
    else if(button == mInputTypeLeft || button == mInputTypeRight)
    {
        // The arrows toggle between 0 and 1 only. Any other type is left as it is, but the
        // captions are still rewritten and the data saved.
        if(state.mInputType == 0 || state.mInputType == 1)
        {
            state.mInputType = 1 - state.mInputType;
            mInputTypeValue->mTextArea->setCaption(state.mInputType == 1 ? "Mouse" : "Keyboard");
        }
        setKeyText();
        state.savePlayerData();
    }
    else if(button == mSoundFXDown || button == mSoundFXUp)
        stepVolume(button == mSoundFXUp, false);
    else if(button == mMusicDown || button == mMusicUp)
        stepVolume(button == mMusicUp, true);
    else if(button == mOpponentsDown || button == mOpponentsUp)
        stepOpponents(button == mOpponentsUp);
    else if(button == mHiscoreTrackLeft || button == mHiscoreTrackRight)
        stepHiscoreTrack(button == mHiscoreTrackRight);
    // The click sound plays for every release, including a button that no branch matches.
    playClickSound();
}
