// A loading screen: a picture with a progress bar and a text line. No frame of
// the game runs while a mode loads, so every progress report redraws the window
// at once. The bar's place is given in the 640 x 480 design space.
#pragma once

#include "ui/UIBackground.h"

class UIBackgroundLoaderProgress : public UIBackground
{
public:
    UIBackgroundLoaderProgress(const ModeContext& context, const PFLoader& archive, const std::string& folder,
                               const std::string& picture, float top, float bottom, float left, float right);
    ~UIBackgroundLoaderProgress() override;

    // fraction 0 to 1 of the bar, and the step's text; redraws the window.
    virtual void setPercent(float fraction, const std::string& text);

    float getFraction() const { return mFraction; }
    const std::string& getText() const { return mText; }

protected:
    float mTop, mBottom, mLeft, mRight;
    float mFraction = 0.0f;
    std::string mText;
};
