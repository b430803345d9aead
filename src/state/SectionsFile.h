// The ghost file ("hiscores.dat"): named sections, one per track, each with the
// best lap time, the recorded samples of that lap and its driver's character.
// Users load a fresh object, change a section and save it whole; the file is the
// player's and is checked as it is read (counts against the bytes left).
#pragma once

#include "state/GhostPos.h"

#include <string>
#include <utility>
#include <vector>

class FileView;

class SectionsFile
{
public:
    // Sample time in seconds and the pose: 144 bytes in the file.
    typedef std::pair<float, GhostPos> Sample;
    static constexpr size_t SampleSize = 4 + GhostPos::ByteSize;

    // Appends the file's sections; no file leaves the object as it was. Of a
    // damaged file (a count or length past its end) the sections before the
    // damage are kept: false then, with a critical log line.
    bool load(const std::string& userDir, const std::string& fileName);
    // Replaces the file whole, or leaves it as it was when writing fails (false).
    bool save(const std::string& userDir, const std::string& fileName) const;

    // The same on bytes: read appends the whole sections in view (false when
    // anything else was there); write gives the file's bytes.
    bool read(FileView& view);
    std::string write() const;

    // Replaces the first section of that name, or appends one.
    void updateSection(const std::string& name, float time, const std::vector<Sample>& samples,
                       const std::string& character);

    bool isSectionExists(const std::string& name) const;
    // Of the first section of the name; without one, 0, no samples and no text.
    float getSectionTime(const std::string& name) const;
    const std::vector<Sample>& getSectionData(const std::string& name) const;
    std::string getSectionCharacter(const std::string& name) const;

    size_t getSectionCount() const { return mSectionNames.size(); }
    const std::vector<std::string>& getSectionNames() const { return mSectionNames; }
    const std::vector<float>& getSectionTimes() const { return mSectionTimes; }
    const std::vector<std::vector<Sample>>& getSectionDatas() const { return mSectionData; }
    const std::vector<std::string>& getSectionCharacters() const { return mSectionCharacters; }

private:
    // The index of the first section of the name, or the section count.
    size_t find(const std::string& name) const;
    static bool readString(FileView& view, std::string& text);
    static void writeString(std::string& out, const std::string& text);

    std::vector<std::string> mSectionNames;
    std::vector<float> mSectionTimes;
    std::vector<std::vector<Sample>> mSectionData;
    std::vector<std::string> mSectionCharacters;
};
