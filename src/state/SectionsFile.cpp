/*
 * Keeps the ghost sections as four parallel vectors indexed alike (name, lap time, samples,
 * character) and converts them to and from a little-endian binary layout. read walks that layout
 * from a FileView, checks each count and length against the bytes left, and appends a section only
 * once all its fields were read; write emits the same fields in the same order. load and save wrap
 * these around the player's files, and every lookup goes through find.
 */
#include "state/SectionsFile.h"

#include "state/FileView.h"
#include "state/GameLog.h"
#include "state/UserFiles.h"

#include <cstring>

namespace
{
    void putU32(std::string& out, uint32_t value)
    {
        // The lowest byte comes first whatever the host order: 0x01020304 is written as 04 03 02
        // 01.
        for(int i = 0; i < 4; ++i)
            out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }

    void putF32(std::string& out, float value)
    {
        uint32_t bits;
        // memcpy takes the float's bit pattern without breaking aliasing rules.
        std::memcpy(&bits, &value, sizeof bits);
        putU32(out, bits);
    }

}

bool SectionsFile::readString(FileView& view, std::string& text)
{
    uint32_t length = 0;
    // The length is checked before the string is sized, so a length of 4000000000 in a small file
    // fails here instead of allocating.
    if(!view.readU32(length) || length > view.remaining())
        return false;
    text.assign(length, '\0');
    return view.read(&text[0], length);
}

void SectionsFile::writeString(std::string& out, const std::string& text)
{
    putU32(out, static_cast<uint32_t>(text.size()));
    out += text;
}

bool SectionsFile::read(FileView& view)
{
    uint32_t count = 0;
    // Having no count is success only for a zero-byte file; a file of one to three bytes counts as
    // damaged.
    if(!view.readU32(count))
        return view.size() == 0;

    // Every count and length is checked against the bytes that are left before
    // anything is made of it, so no file can make the game allocate more than
    // the file holds. A section is kept only once it was read whole.
    for(uint32_t s = 0; s < count; ++s)
    {
        std::string name, character;
        float time = 0.0f;
        uint32_t sampleCount = 0;
        if(!readString(view, name) || !view.readF32(time) || !view.readU32(sampleCount) ||
           sampleCount > view.remaining() / SampleSize)
            return false;

        std::vector<Sample> samples(sampleCount);
        for(Sample& sample : samples)
        {
            float values[GhostPos::FloatCount];
            // The count check above keeps these reads inside the view, so their results are not
            // tested.
            view.readF32(sample.first);
            for(float& value : values)
                view.readF32(value);
            sample.second = GhostPos::fromFloats(values);
        }
        if(!readString(view, character))
            return false;

        // Appending only after the character string was read keeps the four vectors the same
        // length when a later section is damaged.
        mSectionNames.push_back(std::move(name));
        mSectionTimes.push_back(time);
        mSectionData.push_back(std::move(samples));
        mSectionCharacters.push_back(std::move(character));
    }
    // Bytes left over after the last section make the read fail, although every section read so
    // far is kept.
    return view.eof();
}

bool SectionsFile::load(const std::string& userDir, const std::string& fileName)
{
    Ogre::DataStreamPtr stream = getReadableFile(userDir, fileName);
    // A missing or unreadable file is not an error: true, with the object unchanged.
    if(!stream)
        return true;
    if(!stream->isReadable())
    {
        stream->close();
        return true;
    }
    FileView view(stream, fileName);
    stream->close();

    // The count before reading lets the log report how many sections were appended ahead of the
    // damage.
    const size_t before = mSectionNames.size();
    if(read(view))
        return true;
    logCritical("SectionsFile::load", fileName + " is damaged at byte " + std::to_string(view.tell()) + " of " +
                                          std::to_string(view.size()) + ": " +
                                          std::to_string(mSectionNames.size() - before) + " whole sections kept");
    return false;
}

std::string SectionsFile::write() const
{
    std::string out;
    // The field order must match read: count, then for each section its name, time, sample count,
    // the samples (time, then pose floats) and character.
    putU32(out, static_cast<uint32_t>(mSectionNames.size()));
    for(size_t s = 0; s < mSectionNames.size(); ++s)
    {
        writeString(out, mSectionNames[s]);
        putF32(out, mSectionTimes[s]);
        putU32(out, static_cast<uint32_t>(mSectionData[s].size()));
        for(const Sample& sample : mSectionData[s])
        {
            float values[GhostPos::FloatCount];
            sample.second.toFloats(values);
            putF32(out, sample.first);
            for(const float value : values)
                putF32(out, value);
        }
        writeString(out, mSectionCharacters[s]);
    }
    return out;
}

bool SectionsFile::save(const std::string& userDir, const std::string& fileName) const
{
    return writeUserFile(userDir, fileName, write());
}

size_t SectionsFile::find(const std::string& name) const
{
    size_t i = 0;
    // A linear search; among duplicate names only the first is ever found.
    while(i < mSectionNames.size() && mSectionNames[i] != name)
        ++i;
    return i;
}

void SectionsFile::updateSection(const std::string& name, float time, const std::vector<Sample>& samples,
                                 const std::string& character)
{
    const size_t i = find(name);
    if(i == mSectionNames.size())
    {
        mSectionNames.push_back(name);
        mSectionTimes.push_back(time);
        mSectionData.push_back(samples);
        mSectionCharacters.push_back(character);
        return;
    }
    mSectionTimes[i] = time;
    mSectionData[i] = samples;
    mSectionCharacters[i] = character;
}

bool SectionsFile::isSectionExists(const std::string& name) const
{
    return find(name) < mSectionNames.size();
}

float SectionsFile::getSectionTime(const std::string& name) const
{
    const size_t i = find(name);
    return i < mSectionTimes.size() ? mSectionTimes[i] : 0.0f;
}

const std::vector<SectionsFile::Sample>& SectionsFile::getSectionData(const std::string& name) const
{
    static const std::vector<Sample> none;
    const size_t i = find(name);
    // The static empty vector gives a valid reference for a missing name; a reference into
    // mSectionData lasts only until updateSection appends a section.
    return i < mSectionData.size() ? mSectionData[i] : none;
}

std::string SectionsFile::getSectionCharacter(const std::string& name) const
{
    const size_t i = find(name);
    return i < mSectionCharacters.size() ? mSectionCharacters[i] : std::string();
}
