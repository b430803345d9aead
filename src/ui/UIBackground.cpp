#include "ui/UIBackground.h"

UIBackground::UIBackground(const ModeContext& context, const PFLoader& archive, const std::string& folder,
                           const std::string& picture)
    : mModeContext(context), mArchive(archive), mFolder(folder), mPicture(picture)
{
}

UIBackground::~UIBackground() = default;

void UIBackground::show()
{
    mIsShown = true;
}

void UIBackground::hide()
{
    mIsShown = false;
}
