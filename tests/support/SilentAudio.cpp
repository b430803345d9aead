/*
 * Points OpenAL Soft at its silent output, or at none, through its driver environment variable,
 * and waits on playing voices by polling their offset.
 */
#include "support/SilentAudio.h"

#include <SFML/Audio/Sound.hpp>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace SilentAudio
{
    void use()
    {
        setenv("ALSOFT_DRIVERS", "null", 1);
    }

    void useNoDevice()
    {
        // A driver list that names no driver OpenAL Soft has.
        setenv("ALSOFT_DRIVERS", "none", 1);
    }

    float playedOffset(const sf::Sound& voice, float atLeast)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Polls every 10 ms; a voice that never reaches atLeast returns after 10 s with whatever
        // offset it has.
        while(voice.getPlayingOffset().asSeconds() < atLeast && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return voice.getPlayingOffset().asSeconds();
    }

    bool startsAgain(const sf::Sound& voice, const std::function<void()>& restart)
    {
        if(playedOffset(voice, 0.5f) < 0.5f)
            return false;
        const auto restarted = std::chrono::steady_clock::now();
        restart();
        const float after = voice.getPlayingOffset().asSeconds();
        const float since = std::chrono::duration<float>(std::chrono::steady_clock::now() - restarted).count();
        // Example: a restart taking 0.03 s passes if the voice is then at most 0.13 s in; a voice
        // that was not restarted is already past 0.5 s and fails.
        return after <= since + 0.1f;
    }
}
