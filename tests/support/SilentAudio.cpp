#include "support/SilentAudio.h"

#include <SFML/Audio/Sound.hpp>

#include <chrono>
#include <cstdlib>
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

    float playedOffset(const sf::Sound& voice)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while(voice.getPlayingOffset().asSeconds() < 0.05f && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return voice.getPlayingOffset().asSeconds();
    }
}
