// The main menu mode: single races, championships, time trials, options. Opens
// on one of the menu's screens for one of the three menu kinds (single race,
// championship, time trial). Until the menu's own screens exist it shows the
// menu background under a title that names the kind and the screen.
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
    // On the name entry, typed characters join the name being entered.
    void keyUp(MyGUI::KeyCode key, wchar_t text) override;

protected:
    std::string getScreenTitle() const override;

    GameMode mMenuKind;
    SinglePlayerMenuStates mSubmenuState;
    std::string mTypedName;
};
