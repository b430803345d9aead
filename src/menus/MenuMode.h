// The main menu mode: single races, championships, time trials, options. Opens
// on one of the menu's screens for one of the three menu kinds (single race,
// championship, time trial). Until the menu's own screens exist it shows the
// menu background under a title that names the kind and the screen, and starts
// races the way the menu's starting grid does: Return starts the chosen race
// on the player's track with the player's character, Tab switches between a
// single race and a time trial.
#pragma once

#include "app/GameMode.h"
#include "app/SinglePlayerMenuStates.h"
#include "menus/TitledMenuMode.h"

class MenuMode : public TitledMenuMode
{
public:
    MenuMode(const ModeContext& context, GameMode mode, SinglePlayerMenuStates screen);
    ~MenuMode() override;

    virtual SinglePlayerMenuStates getSubmenuState() const { return mSubmenuState; }
    GameMode getMenuKind() const { return mMenuKind; }

    void setTopmostSubmenu() override;
    void setPodiumSubmenu() override;
    // On the name entry, typed characters join the name being entered; Return
    // starts the chosen race, Tab chooses the other kind of race.
    void keyUp(MyGUI::KeyCode key, wchar_t text) override;

    // Asks the switcher for the chosen race on the player's track, strength and
    // character (the first track and character of the catalogue when the
    // player's are not in it), with the opponents of the starting grid.
    void startRace();
    bool isTimeTrialChosen() const { return mTimeTrial; }
    // A line under the title, such as why the last race did not start.
    virtual void setMessage(const std::string& text);

protected:
    std::string getScreenTitle() const override;

    GameMode mMenuKind;
    SinglePlayerMenuStates mSubmenuState;
    std::string mTypedName;
    bool mTimeTrial;
    std::string mMessage;
};
