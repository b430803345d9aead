#include "formats/ParticlesLoader.h"

#include "state/FileView.h"
#include "state/GameLog.h"
#include "state/GameState.h"

#include <OgreLogManager.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace
{
    constexpr unsigned int LinesBeforeW = 11;
    // The older game reads the name of the named line into a buffer of 256.
    constexpr size_t MaxNameLength = 255;

    // Where the name of the named line ends (its first word), and its length.
    size_t nameEnd(const std::string& line, size_t& length)
    {
        const size_t start = line.find_first_not_of(" \t\v\f\r");
        if(start == std::string::npos)
        {
            length = 0;
            return line.size();
        }
        const size_t end = std::min(line.find_first_of(" \t\v\f\r", start), line.size());
        length = end - start;
        return end;
    }

    // The named line: a word, then eleven numbers. The wheels throw particles when
    // any of numbers 2 to 11 is not 0; a number missing or not a number counts as not 0.
    bool emits(const std::string& line)
    {
        size_t length = 0;
        const std::string numbersText = line.substr(nameEnd(line, length));
        float n[11] = {};
        int read = std::sscanf(numbersText.c_str(), "%f %f %f %f %f %f %f %f %f %f %f", &n[0], &n[1], &n[2], &n[3],
                               &n[4], &n[5], &n[6], &n[7], &n[8], &n[9], &n[10]);
        if(read < 0)
            read = 0;
        for(int i = 1; i < 11; ++i)
            if(i >= read || n[i] != 0.0f)
                return true;
        return false;
    }
}

bool ParticlesLoader::read(FileView& view, std::vector<Particle>& particles)
{
    particles.clear();
    std::string line;
    auto next = [&](unsigned int block) {
        if(view.readLine(line))
            return true;
        logCritical("ParticlesLoader::load", view.getName() + " ends inside block " + std::to_string(block + 1) +
            " of 16; the particle table is not used");
        return false;
    };

    for(unsigned int block = 0; block < BlockCount; ++block)
    {
        Particle particle;
        int colour[6] = {0, 0, 0, 0, 0, 0};
        if(!next(block))
            return false;
        std::sscanf(line.c_str(), "%d %d %d %d %d %d", &colour[0], &colour[1], &colour[2], &colour[3], &colour[4],
                    &colour[5]);
        particle.mColour = Ogre::ColourValue(colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f, 1.0f);
        particle.mSecondColour = Ogre::ColourValue(colour[3] / 255.0f, colour[4] / 255.0f, colour[5] / 255.0f, 1.0f);

        int picture = 0;
        if(!next(block))
            return false;
        std::sscanf(line.c_str(), "%d", &picture);
        particle.mPicture = picture;

        // Line 3 and lines 4 to 11 are not used; a line 11 that begins with W
        // brings one more unused line.
        for(unsigned int l = 3; l <= LinesBeforeW; ++l)
            if(!next(block))
                return false;
        if(!line.empty() && std::toupper(static_cast<unsigned char>(line[0])) == 'W' && !next(block))
            return false;

        if(!next(block) || !next(block))
            return false;
        size_t nameLength = 0;
        nameEnd(line, nameLength);
        if(nameLength > MaxNameLength)
        {
            logCritical("ParticlesLoader::load", view.getName() + " holds a name of " +
                std::to_string(nameLength) + " characters in block " + std::to_string(block + 1) +
                ", more than 255; the particle table is not used");
            return false;
        }
        particle.mEmits = emits(line);

        if(!next(block) || !next(block))
            return false;
        particles.push_back(particle);
    }
    return true;
}

void ParticlesLoader::load(GameState& state) const
{
    FileView view(state.getPFLoaderData(),
                  "data/tracks/" + state.getSTRKartwell().getBaseDir(state.mTrackName) + "/graphst", "partgraph.txt");
    if(!view.isOpen())
        return;
    std::vector<Particle> particles;
    if(read(view, particles))
        state.mParticles = std::move(particles);
}
