// The base of the race modes: one race from loading to the finish. The mode
// switcher reads its race positions before it destroys it; the shell's hotkeys
// and mouse reach the race through it.
// For now a race shows the track's sky and nothing else: the race itself
// (scene, cars, physics, display) comes with the race subsystems.
#pragma once

#include "app/BaseMode.h"
#include "rules/LapController.h"
#include "state/InputKeyMapping.h"

#include <OgreVector.h>

class BaseRaceMode : public BaseMode
{
public:
    explicit BaseRaceMode(const ModeContext& context);
    ~BaseRaceMode() override;

    void initData(LoaderListener* listener) override;
    void initCamera() override;
    void clearData() override;
    void frameStarted(const Ogre::FrameEvent& event) override;
    void frameRenderingQueued(const Ogre::FrameEvent& event) override;

    const LapController& getLapController() const { return mLapController; }

    virtual void mousePressed(const Ogre::Vector2& position);
    virtual void mouseReleased(const Ogre::Vector2& position);
    virtual void mouseMoved(const Ogre::Vector2& position);

    virtual void createBurnByPlayer();
    virtual void createBombByPlayer();
    virtual void nitroByPlayer();
    // Shows or hides the sign of a cheat; InputKeyMappingNone hides them all.
    virtual void cheatByPlayer(bool on, InputKeyMapping cheat);
    void restart() {}

protected:
    LapController mLapController;
};
