/*
 * Parses the argument list in one pass, taking each option as --name=value or as --name followed
 * by its value. Every value goes through a strict reader, and parsing stops at the first unknown
 * name, missing value or bad value. A later occurrence of an option overwrites an earlier one.
 * --help only sets a flag and parsing goes on, so the caller decides to print the usage.
 */
#include "LobbyOptions.h"

#include <asio/ip/address.hpp>

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace
{
    // Digits only, no sign or blanks, and no more than max.
    bool readUnsigned(const std::string& text, uint64_t max, uint64_t& out)
    {
        // Twenty digits is the length of UINT64_MAX, so longer text cannot fit; strtoull's ERANGE
        // catches twenty-digit values past it.
        if(text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos)
            return false;
        // strtoull reports overflow only through errno, so it is cleared first.
        errno = 0;
        const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
        if(errno == ERANGE || value > max)
            return false;
        out = value;
        return true;
    }

    bool readProbability(const std::string& text, double& out)
    {
        // Only digits and dots pass, so signs, exponents, spaces and words such as inf or nan are
        // refused before strtod sees them.
        if(text.empty() || text.find_first_not_of("0123456789.") != std::string::npos)
            return false;
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        // end must reach the terminator: "0.5.1" stops strtod at the second dot and is refused, as
        // is a lone ".".
        if(*end != '\0' || !std::isfinite(value) || value < 0.0 || value > 1.0)
            return false;
        out = value;
        return true;
    }

    // FIRST-LAST, or "0" / "0-0": each session on a port the system picks.
    bool readPortRange(const std::string& text, uint16_t& first, uint16_t& last)
    {
        if(text == "0" || text == "0-0")
        {
            first = last = 0;
            return true;
        }
        // A range needs a dash and two ports from 1 up: "8801-8899" gives 8801 and 8899, while
        // "0-5", "9000-8000" and any text without a dash fail.
        const size_t dash = text.find('-');
        uint64_t a = 0, b = 0;
        if(dash == std::string::npos || !readUnsigned(text.substr(0, dash), 65535, a) ||
           !readUnsigned(text.substr(dash + 1), 65535, b) || a < 1 || a > b)
            return false;
        first = static_cast<uint16_t>(a);
        last = static_cast<uint16_t>(b);
        return true;
    }
}

std::optional<LobbyOptions> LobbyOptions::parse(const std::vector<std::string>& args, std::string& error)
{
    // The longest a test may hold a datagram: more is no network anyone plays on.
    constexpr uint64_t maxHoldMs = 60000;
    LobbyOptions options;
    for(size_t i = 0; i < args.size(); ++i)
    {
        std::string name = args[i];
        std::string value;
        bool hasValue = false;
        const size_t equals = name.find('=');
        // Only a "--" prefix splits at the first '=', so "--port=0" names --port with value "0",
        // while "-h=x" stays one unknown name and "--help=x" still counts as help.
        if(name.rfind("--", 0) == 0 && equals != std::string::npos)
        {
            value = name.substr(equals + 1);
            name.resize(equals);
            hasValue = true;
        }
        if(name == "--help" || name == "-h")
        {
            options.help = true;
            continue;
        }
        // Every option but help takes a value; a name not listed here is refused, quoting the
        // argument as given.
        const bool known = name == "--port" || name == "--bind" || name == "--session-ports" ||
                           name == "--max-clients" || name == "--max-per-address" ||
                           name == "--max-races-per-address" || name == "--loss" ||
                           name == "--delay" || name == "--jitter" || name == "--seed";
        if(!known)
        {
            error = "unknown option " + args[i] + " (see --help)";
            return std::nullopt;
        }
        if(!hasValue)
        {
            // The next argument is taken as the value whatever it looks like: "--port --bind"
            // reads "--bind" as the port and fails there.
            if(i + 1 >= args.size())
            {
                error = "option " + name + " needs a value";
                return std::nullopt;
            }
            value = args[++i];
        }

        // The chain below reads the value by name; its final else can only be --seed, since
        // unknown names have already returned, and the seed takes any 64-bit value.
        uint64_t number = 0;
        bool good = true;
        if(name == "--port")
        {
            // Port 0 passes, meaning a port the system picks.
            good = readUnsigned(value, 65535, number);
            options.port = static_cast<uint16_t>(number);
        }
        else if(name == "--bind")
        {
            asio::error_code ec;
            // Only checked here; the text itself is kept, and LobbyServer parses it again.
            asio::ip::make_address(value, ec);
            good = !ec;
            options.bind = value;
        }
        else if(name == "--session-ports")
            good = readPortRange(value, options.sessionFirst, options.sessionLast);
        else if(name == "--max-clients")
        {
            // These limits accept 1 to 1000000; 0 is refused.
            good = readUnsigned(value, 1000000, number) && number >= 1;
            options.maxClients = static_cast<size_t>(number);
        }
        else if(name == "--max-per-address")
        {
            good = readUnsigned(value, 1000000, number) && number >= 1;
            options.maxPerAddress = static_cast<size_t>(number);
        }
        else if(name == "--max-races-per-address")
        {
            good = readUnsigned(value, 1000000, number) && number >= 1;
            options.maxRacesPerAddress = static_cast<size_t>(number);
        }
        else if(name == "--loss")
            good = readProbability(value, options.netem.loss);
        else if(name == "--delay" || name == "--jitter")
        {
            // Both accept 0 to maxHoldMs, 60000 ms.
            good = readUnsigned(value, maxHoldMs, number);
            (name == "--delay" ? options.netem.delayMs : options.netem.jitterMs) = static_cast<unsigned>(number);
        }
        else
            good = readUnsigned(value, UINT64_MAX, options.netem.seed);
        // The error quotes the value as given, so an empty value from "--port=" shows as two
        // quotes.
        if(!good)
        {
            error = "bad value \"" + value + "\" for " + name + " (see --help)";
            return std::nullopt;
        }
    }
    // Options never given keep the defaults of LobbyOptions.
    return options;
}

std::string LobbyOptions::usage()
{
    return "usage: kw-lobby [--port N] [--bind ADDRESS] [--session-ports FIRST-LAST] [--max-clients N]\n"
           "                [--max-per-address N] [--max-races-per-address N] [--loss F] [--delay MS]\n"
           "                [--jitter MS] [--seed S]\n"
           "The lobby server and session host of networked play.\n"
           "  --port N                   lobby port, TCP and UDP (default 8800; 0: a free port, printed)\n"
           "  --bind ADDRESS             address to listen on (default 127.0.0.1; 0.0.0.0 opens it to the network)\n"
           "  --session-ports F-L        UDP ports of race sessions, the first free one each time\n"
           "                             (default 8801-8899; 0: a free port the system picks for each)\n"
           "  --max-clients N            most lobby connections held at once (default 1000)\n"
           "  --max-per-address N        most lobby connections from one IP address (default 16)\n"
           "  --max-races-per-address N  most races running at once that hosts of one IP address\n"
           "                             started (default 4)\n"
           "An IPv6 address counts with its whole /64 as one address.\n"
           "Test options, applied to every session datagram sent and received (off by default):\n"
           "  --loss F                   drop each with probability F (0 to 1)\n"
           "  --delay MS                 hold each MS milliseconds ...\n"
           "  --jitter MS                ... plus a uniform 0 to MS more\n"
           "  --seed S                   seed of those random choices\n";
}
