/*
 * Supplies the process-wide real clock. An SFML clock, started when system() is first called, is
 * read in whole milliseconds, and pauses use SFML's sleep.
 */
#include "net/lobbynet/NetClock.h"

#include <SFML/System/Clock.hpp>
#include <SFML/System/Sleep.hpp>

namespace lobbynet
{
    namespace
    {
        class SystemNetClock : public NetClock
        {
        public:
            uint64_t nowMs() const override { return static_cast<uint64_t>(mClock.getElapsedTime().asMilliseconds()); }
            // SFML's sleep resumes for the time left when a signal interrupts it.
            void sleepMs(unsigned ms) override { sf::sleep(sf::milliseconds(static_cast<sf::Int32>(ms))); }

        private:
            sf::Clock mClock;
        };
    }

    std::shared_ptr<NetClock> NetClock::system()
    {
        // A function-local static is built once, on first use. Every caller gets the same clock.
        static const std::shared_ptr<NetClock> clock = std::make_shared<SystemNetClock>();
        return clock;
    }
}
