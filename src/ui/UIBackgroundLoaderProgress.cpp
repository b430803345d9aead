#include "ui/UIBackgroundLoaderProgress.h"

#include <OgreRenderWindow.h>

UIBackgroundLoaderProgress::UIBackgroundLoaderProgress(const ModeContext& context, const PFLoader& archive,
                                                       const std::string& folder, const std::string& picture,
                                                       float top, float bottom, float left, float right)
    : UIBackground(context, archive, folder, picture), mTop(top), mBottom(bottom), mLeft(left), mRight(right)
{
}

UIBackgroundLoaderProgress::~UIBackgroundLoaderProgress() = default;

void UIBackgroundLoaderProgress::setPercent(float fraction, const std::string& text)
{
    mFraction = fraction;
    mText = text;
    if(Ogre::RenderWindow* window = mModeContext.getRenderWindow())
        window->update(true);
}
