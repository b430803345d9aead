/*
 * Reads a suspension file as five records, each a name line and four wheel blocks; each block is a
 * count line followed by that many x,y,z lines. Record 0 is kept unless a later record's first
 * word ends in 0, in which case the last such record wins. Nothing reaches the caller's wheels
 * unless all five records read completely.
 */
#include "formats/SUSLoader.h"

#include "state/FileView.h"
#include "state/GameLog.h"

#include <OgreLogManager.h>

#include <algorithm>
#include <cstdio>

namespace
{
    constexpr size_t MaxWordLength = 255;

    // The first word of the line, at most 255 characters of it.
    std::string firstWord(const std::string& line)
    {
        // A word running to the line's end gives npos as its end; npos - start then exceeds 255,
        // and substr stops at the line's end anyway.
        const size_t start = line.find_first_not_of(" \t\r\n\v\f");
        if(start == std::string::npos)
            return std::string();
        const size_t end = line.find_first_of(" \t\r\n\v\f", start);
        return line.substr(start, std::min(end - start, MaxWordLength));
    }
}

bool SUSLoader::readWheelSuspension(FileView& view, std::vector<Ogre::Vector3>& points) const
{
    points.clear();
    std::string line;
    int count = 0;
    // A count line without a leading number fails the block.
    if(!view.readLine(line) || std::sscanf(line.c_str(), "%d", &count) != 1)
        return false;
    // The count is taken as unsigned, as the file means it; the lines it promises
    // must really follow, so a hostile count only reads to the file's end.
    for(unsigned int i = 0; i < static_cast<unsigned int>(count); ++i)
    {
        if(!view.readLine(line))
            return false;
        float x = 0.0f, y = 0.0f, z = 0.0f;
        // Numbers the line lacks stay 0, and "1.5,2,3" becomes (1.5, 2, -3) after the z flip.
        std::sscanf(line.c_str(), "%f,%f,%f", &x, &y, &z);
        points.emplace_back(x, y, -z);
    }
    return true;
}

void SUSLoader::load(FileView& view, std::vector<std::vector<Ogre::Vector3>>& wheels) const
{
    if(!view.isOpen())
        return;
    std::vector<std::vector<Ogre::Vector3>> chosen, record(WheelCount);
    for(int r = 0; r < RecordCount; ++r)
    {
        std::string line;
        bool complete = view.readLine(line);
        const std::string name = firstWord(line);
        // record is reused from pass to pass, and readWheelSuspension clears each list first. The
        // name comes from the record's first line, read before its blocks.
        for(int w = 0; complete && w < WheelCount; ++w)
            complete = readWheelSuspension(view, record[w]);
        if(!complete)
        {
            logCritical("SUSLoader::load", view.getName() + ": record " + std::to_string(r) +
                " is incomplete; the suspension points are not used");
            return;
        }
        // Record 0 is the fallback, and each later record whose name ends in 0 replaces it.
        if(r == 0 || (!name.empty() && name.back() == '0'))
            chosen = record;
    }
    // Only once all five records are complete do the chosen lists replace wheels.
    wheels = std::move(chosen);
}

void SUSLoader::load(const PFLoader& store, const std::string& folder, const std::string& file,
                     std::vector<std::vector<Ogre::Vector3>>& wheels) const
{
    FileView view(store, "data/cars/" + folder, file);
    load(view, wheels);
}
