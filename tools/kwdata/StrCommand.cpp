// kwdata str: scrambles or unscrambles a settings file on its way through.
#include "KwData.h"

#include "state/STRLoader.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>

namespace KwData
{
    int runStr(const Args& args)
    {
        // The mode word must be decode or encode; both reach the same call below.
        const bool known = !args.empty() && (args[0] == "decode" || args[0] == "encode");
        if(!known || (args.size() != 1 && args.size() != 3) || (args.size() == 3 && args[1] != "--key"))
            return usage("str needs: decode|encode [--key N]");
        if(args.size() == 3)
        {
            char* end = nullptr;
            // Base 0 takes decimal, hexadecimal with 0x or octal with a leading 0, so "0x1F" is
            // 31. Empty text, trailing characters or a value above 255 are refused.
            const unsigned long key = std::strtoul(args[2].c_str(), &end, 0);
            if(args[2].empty() || *end || key > 255)
                return usage("the key is one byte: 0 to 255 (or 0x00 to 0xFF)");
            // The key is set on STRLoader itself, before the loader below is made.
            STRLoader::setKey(static_cast<unsigned char>(key));
        }
        // Scrambling and unscrambling are the same operation.
        std::string bytes((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
        // All of standard input is read before any output is written.
        bytes = STRLoader().decode(std::move(bytes));
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
        // Exit status 1 when the output cannot be flushed.
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
}
