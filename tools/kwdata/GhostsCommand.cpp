// kwdata ghosts: the time-trial ghosts of a ghost file ("hiscores.dat") as the
// game reads them: each track's best time, its samples and the driver.
#include "KwData.h"

#include "state/FileView.h"
#include "state/SectionsFile.h"
#include "state/Tools.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>

namespace KwData
{
    // Exactly one argument: the path of the ghost file.
    int runGhosts(const Args& args)
    {
        if(args.size() != 1)
            return usage("ghosts needs: FILE");
        std::ifstream in(args[0], std::ios::binary);
        if(!in)
        {
            std::cerr << "kwdata: cannot read " << args[0] << "\n";
            return 1;
        }
        // The whole file is read into memory and named by the path as given.
        FileView view(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), args[0]);

        SectionsFile file;
        // false means reading stopped part way. The sections read whole before that point are
        // still listed.
        const bool whole = file.read(view);
        std::printf("%zu sections\n", file.getSectionCount());
        for(size_t s = 0; s < file.getSectionCount(); ++s)
        {
            const auto& samples = file.getSectionDatas()[s];
            const float time = file.getSectionTimes()[s];
            // The best time is printed both as the game formats it and in raw seconds.
            std::printf("\"%s\": best %s (%.3f s), %zu samples", file.getSectionNames()[s].c_str(),
                        Tools::SecondsToString(time).c_str(), time, samples.size());
            // The first member of each sample is its time. The span is printed only when there are
            // samples.
            if(!samples.empty())
                std::printf(" from %.3f to %.3f s", samples.front().first, samples.back().first);
            std::printf(", character %s\n", file.getSectionCharacters()[s].c_str());
        }
        if(!whole)
        {
            // tell is where the reader stopped, so the damage is reported at that byte of the
            // total size.
            std::cerr << "kwdata: " << args[0] << " is damaged at byte " << view.tell() << " of " << view.size()
                      << "; the sections above were read whole\n";
            return 1;
        }
        return 0;
    }
}
