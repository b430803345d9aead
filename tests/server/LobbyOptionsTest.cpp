/*
 * Checks LobbyOptions::parse against two tables. Each good argument list must parse, and
 * describe() turns the result into one line with the fields in a fixed order, so a single string
 * comparison covers every field, defaults included. Each bad list must be refused with a message
 * that is non-empty and fits on one line.
 */
#include "LobbyOptions.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{
    // The help flag is appended only when set, so its absence is checked as well.
    std::string describe(const LobbyOptions& o)
    {
        std::ostringstream text;
        text << "port=" << o.port << " bind=" << o.bind << " sessions=" << o.sessionFirst << "-" << o.sessionLast
             << " max=" << o.maxClients << " per-address=" << o.maxPerAddress << " races=" << o.maxRacesPerAddress
             << " loss=" << o.netem.loss
             << " delay=" << o.netem.delayMs
             << " jitter=" << o.netem.jitterMs << " seed=" << o.netem.seed << (o.help ? " help" : "");
        return text.str();
    }
}

TEST(LobbyOptionsTest, ReadsEachOptionAndRefusesBadOnes)
{
    struct Good
    {
        std::vector<std::string> args;
        const char* options;
    };
    const std::vector<Good> good = {
        {{}, "port=8800 bind=127.0.0.1 sessions=8801-8899 max=1000 per-address=16 races=4 loss=0 delay=0 jitter=0 seed=0"},
        {{"--port", "0", "--bind=0.0.0.0", "--session-ports", "9000-9000", "--max-clients", "5", "--max-per-address",
          "2", "--max-races-per-address=1", "--loss", "0.2", "--delay", "40", "--jitter=30", "--seed", "18446744073709551615"},
         "port=0 bind=0.0.0.0 sessions=9000-9000 max=5 per-address=2 races=1 loss=0.2 delay=40 jitter=30 seed=18446744073709551615"},
        {{"--bind", "::1", "--loss", "1", "--port=65535"},
         "port=65535 bind=::1 sessions=8801-8899 max=1000 per-address=16 races=4 loss=1 delay=0 jitter=0 seed=0"},
        {{"--session-ports", "0"}, "port=8800 bind=127.0.0.1 sessions=0-0 max=1000 per-address=16 races=4 loss=0 delay=0 jitter=0 seed=0"},
        {{"--session-ports=0-0"}, "port=8800 bind=127.0.0.1 sessions=0-0 max=1000 per-address=16 races=4 loss=0 delay=0 jitter=0 seed=0"},
        {{"--help"}, "port=8800 bind=127.0.0.1 sessions=8801-8899 max=1000 per-address=16 races=4 loss=0 delay=0 jitter=0 seed=0 help"},
    };
    // The cases cover both the separate-value and the =value forms, a lone 0 for session ports
    // read as 0-0, and the largest 64-bit seed, 18446744073709551615, accepted.
    for(const Good& c : good)
    {
        std::string error;
        const std::optional<LobbyOptions> options = LobbyOptions::parse(c.args, error);
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(describe(*options), c.options);
    }

    // Refused cases include values one past a limit, such as port 65536 and seed
    // 18446744073709551616, a reversed range, 0 used as only one end of a range, and numbers in
    // forms the parser does not take, such as 80x or 1e3.
    const std::vector<std::vector<std::string>> bad = {
        {"--port", "65536"}, {"--port", "-1"}, {"--port", "80x"}, {"--port", ""}, {"--port"},
        {"--bind", "localhost:1"}, {"--bind", "999.1.1.1"}, {"--session-ports", "9000"},
        {"--session-ports", "9001-9000"}, {"--session-ports", "0-10"}, {"--session-ports", "00"},
        {"--session-ports", "1-65536"},
        {"--max-clients", "0"}, {"--max-per-address", "0"}, {"--max-per-address", "x"}, {"--max-races-per-address", "0"},
        {"--max-races-per-address", "1000001"}, {"--loss", "1.5"},
        {"--loss", "-0.1"}, {"--loss", "nan"}, {"--delay", "1e3"},
        {"--jitter", "60001"}, {"--seed", "18446744073709551616"}, {"--colour", "red"}, {"extra"},
    };
    for(const std::vector<std::string>& args : bad)
    {
        std::string message;
        // args[0] names the failing case in the test output.
        EXPECT_FALSE(LobbyOptions::parse(args, message)) << args[0];
        EXPECT_FALSE(message.empty()) << args[0];
        EXPECT_EQ(message.find('\n'), std::string::npos) << "one line";
    }
}
