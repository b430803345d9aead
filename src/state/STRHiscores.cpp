/*
 * Keeps per-track best-lap lists. Defaults come from the archive and the user's file is loaded on
 * top. An offered lap is inserted by shifting slower entries down, so the lists keep their length.
 * ListKeys fixes the list order, so index 1 holds the lap times that offers are compared against.
 */
#include "state/STRHiscores.h"

#include "state/Conversions.h"
#include "state/PlayerNames.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace
{
    const char* const ListKeys[] = {"names", "lap times", "characters", "4th dimension coefficient"};

    // A stored time that holds no number at all counts as slower than any lap,
    // so a damaged entry can be beaten instead of blocking its place for good.
    float storedTime(const std::string& text)
    {
        const char* begin = text.c_str();
        char* end = nullptr;
        std::strtof(begin, &end);
        // strtof parses nothing only when the text starts with no number, such as an empty text or
        // "abc".
        if(end == begin)
            return std::numeric_limits<float>::infinity();
        float value = 0.0f;
        Conversions::JxFromString(text, value);
        return value;
    }
}

void STRHiscores::parse(const PFLoader& store, const std::string& userDir)
{
    STRSettings::parse(store, "data/gamestructure", "hiscores.str");
    const std::string text = WritableSettings::parse(userDir);
    // An empty user file text leaves the archive's tables in place.
    if(!text.empty())
        loadText(text);
}

void STRHiscores::save(const std::string& userDir)
{
    lastWriteOk = false;
    std::string text;
    // When saveText fails nothing is written and lastWriteOk stays false.
    if(saveText(text))
        writeFile(userDir, text);
}

bool STRHiscores::updateTrackTime(const std::string& track, const std::string& character,
                                  const std::string& playerName, float lapTime)
{
    if(!isLoaded())
        return false;
    const std::string section = track + " parameters";

    // The table holds as many entries as "Number of Entries" says and every list
    // really has: a damaged file with short lists is read within them.
    std::vector<std::string> lists[4];
    int entries = getIntValue(section, "Number of Entries");
    for(int l = 0; l < 4; ++l)
    {
        lists[l] = getArrayValue(section, ListKeys[l]);
        entries = std::min(entries, static_cast<int>(lists[l].size()));
    }
    if(entries <= 0)
        return false;
    const size_t n = static_cast<size_t>(entries);

    size_t k = 0;
    // Finds the first entry that the lap is strictly faster than; a tie keeps the older entry
    // ahead, and a NaN lap matches nothing. Example: times 50, 60, 70 and lap 55 give k = 1.
    while(k < n && !(lapTime < storedTime(lists[1][k])))
        ++k;
    if(k == n)
        return false;

    // Shifts the entries from k down one place and overwrites the last one, so the slowest entry
    // is dropped: the example becomes 50, 55, 60.
    for(size_t j = n - 1; j > k; --j)
        for(auto& list : lists)
            list[j] = list[j - 1];
    lists[0][k] = sanitizePlayerName(playerName);
    lists[1][k] = Conversions::JxToString(lapTime);
    lists[2][k] = sanitizePlayerName(character);
    lists[3][k] = "1";

    for(int l = 0; l < 4; ++l)
        mDocument.SetValue(section.c_str(), ListKeys[l], arrayToString(lists[l]).c_str());
    return k == 0;
}

void STRHiscores::remove(const std::string& track, unsigned int index)
{
    const std::string section = track + " parameters";
    std::vector<std::string> lists[4];
    for(int l = 0; l < 4; ++l)
        lists[l] = getArrayValue(section, ListKeys[l]);
    if(index >= lists[0].size())
        return;
    for(int l = 0; l < 4; ++l)
    {
        std::vector<std::string>& list = lists[l];
        if(index < list.size())
        {
            list.erase(list.begin() + index);
            // A list left empty by the erase gets one empty item; any other list repeats its new
            // last item. A list shorter than the names list is written back unchanged.
            list.push_back(list.empty() ? std::string() : list.back());
        }
        mDocument.SetValue(section.c_str(), ListKeys[l], arrayToString(list).c_str());
    }
}
