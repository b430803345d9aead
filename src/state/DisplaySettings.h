// What the running render system and game window say about the video options,
// which the player settings store as they really are. The engine answers in the
// game; tests and tools hand the game state their own answers.
#pragma once

#include <optional>
#include <string>

class DisplaySettings
{
public:
    virtual ~DisplaySettings() = default;
    // Each answer is empty when there is nothing to ask (no render system, no window).
    virtual std::optional<std::string> getVideoMode() const = 0;
    virtual std::optional<bool> isVSync() const = 0;
    virtual std::optional<bool> isFullScreen() const = 0;
};

// The engine's render system option "Video Mode" and the window "Kartwell Vavura".
class EngineDisplaySettings : public DisplaySettings
{
public:
    std::optional<std::string> getVideoMode() const override;
    std::optional<bool> isVSync() const override;
    std::optional<bool> isFullScreen() const override;
};
