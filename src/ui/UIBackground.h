// A full-screen picture screen (the splash while the first menu is built). For
// now it only records whether it is shown; the picture comes with the loading
// screens of the user interface.
#pragma once

#include "app/ModeContext.h"

#include <string>

class PFLoader;

class UIBackground
{
public:
    UIBackground(const ModeContext& context, const PFLoader& archive, const std::string& folder,
                 const std::string& picture);
    virtual ~UIBackground();

    virtual void show();
    virtual void hide();
    bool isShown() const { return mIsShown; }

protected:
    ModeContext mModeContext;
    const PFLoader& mArchive;
    std::string mFolder;
    std::string mPicture;
    bool mIsShown = false;
};
