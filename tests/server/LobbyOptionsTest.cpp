#include "LobbyOptions.h"

#include <gtest/gtest.h>

TEST(LobbyOptionsTest, ReadsEachOptionAndRefusesBadOnes)
{
    std::string error;
    const std::optional<LobbyOptions> defaults = LobbyOptions::parse({}, error);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->port, 8800);
    EXPECT_EQ(defaults->bind, "127.0.0.1");
    EXPECT_EQ(defaults->sessionFirst, 8801);
    EXPECT_EQ(defaults->sessionLast, 8899);
    EXPECT_EQ(defaults->maxClients, 1000u);
    EXPECT_EQ(defaults->netem.loss, 0.0);
    EXPECT_EQ(defaults->netem.delayMs, 0u);
    EXPECT_EQ(defaults->netem.jitterMs, 0u);

    const std::optional<LobbyOptions> all = LobbyOptions::parse(
        {"--port", "0", "--bind=0.0.0.0", "--session-ports", "9000-9000", "--max-clients", "5", "--loss", "0.2",
         "--delay", "40", "--jitter=30", "--seed", "18446744073709551615"},
        error);
    ASSERT_TRUE(all) << error;
    EXPECT_EQ(all->port, 0);
    EXPECT_EQ(all->bind, "0.0.0.0");
    EXPECT_EQ(all->sessionFirst, 9000);
    EXPECT_EQ(all->sessionLast, 9000);
    EXPECT_EQ(all->maxClients, 5u);
    EXPECT_DOUBLE_EQ(all->netem.loss, 0.2);
    EXPECT_EQ(all->netem.delayMs, 40u);
    EXPECT_EQ(all->netem.jitterMs, 30u);
    EXPECT_EQ(all->netem.seed, 18446744073709551615ull);
    EXPECT_FALSE(all->help);
    EXPECT_TRUE(LobbyOptions::parse({"--help"}, error)->help);

    const std::vector<std::vector<std::string>> bad = {
        {"--port", "65536"}, {"--port", "-1"}, {"--port", "80x"}, {"--port", ""}, {"--port"},
        {"--bind", "localhost:1"}, {"--bind", "999.1.1.1"}, {"--session-ports", "9000"},
        {"--session-ports", "9001-9000"}, {"--session-ports", "0-10"}, {"--session-ports", "1-65536"},
        {"--max-clients", "0"}, {"--loss", "1.5"}, {"--loss", "-0.1"}, {"--loss", "nan"}, {"--delay", "1e3"},
        {"--jitter", "60001"}, {"--seed", "18446744073709551616"}, {"--colour", "red"}, {"extra"},
    };
    for(const std::vector<std::string>& args : bad)
    {
        std::string message;
        EXPECT_FALSE(LobbyOptions::parse(args, message)) << args[0];
        EXPECT_FALSE(message.empty()) << args[0];
        EXPECT_EQ(message.find('\n'), std::string::npos) << "one line";
    }
}
