/*
 * Keeps the one log sink in a function-local static. By default it writes to standard error;
 * setNetLogSink replaces it.
 */
#include "net/lobbynet/NetLog.h"

#include <cstdio>

namespace lobbynet
{
    namespace
    {
        NetLogSink& sink()
        {
            static NetLogSink current = [](const std::string& line, bool critical) {
                std::fprintf(stderr, "%s%s\n", critical ? "[CRITICAL]: " : "", line.c_str());
            };
            return current;
        }
    }

    void setNetLogSink(NetLogSink newSink)
    {
        // An empty function is ignored, so the sink stays callable.
        if(newSink)
            sink() = std::move(newSink);
    }

    void netLog(const std::string& line, bool critical)
    {
        sink()(line, critical);
    }
}
