// How a loading mode reports its progress to the loading screen: the mode switcher
// implements it and passes itself to BaseMode::initData. Never deleted through
// this interface.
#pragma once

#include <string>

class LoaderListener
{
public:
    // fraction runs from 0 (nothing loaded) to 1 (done); text names the step
    // just done, for example "LLT loaded".
    virtual void loadState(float fraction, const std::string& text) = 0;

protected:
    ~LoaderListener() = default;
};
