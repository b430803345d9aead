/*
 * Answers questions about track, car and character ids from the catalogue document. Each key is
 * read from the id's section, and a fixed default is used when the key is missing. Car questions
 * chain: a character names its car, a car names its base car, and getCharactersByBaseCar follows
 * both links for each listed character. Display titles and biography folders come instead from
 * built-in tables, which are filled on first use and grow with every unknown id asked for.
 */
#include "state/STRKartwell.h"

#include "state/Conversions.h"
#include "state/Tools.h"

#include <cstdio>
#include <limits>
#include <map>

void STRKartwell::parse(const PFLoader& archive)
{
    STRSettings::parse(archive, "", "kartwell.str");
}

std::string STRKartwell::value(const std::string& id, const std::string& key) const
{
    // Adds the section suffix, so id "desert" reads the section "desert parameters". The empty
    // default makes a missing key and an empty value look the same to every getter.
    return getValue(section(id), key, "");
}

std::string STRKartwell::lastFolder(const std::string& path)
{
    const std::vector<std::string> parts = Tools::splitpath(path, "\\", false);
    // Keeps only the final element that Tools::splitpath yields for backslash separators, or empty
    // when it yields none.
    return parts.empty() ? std::string() : parts.back();
}

std::string STRKartwell::getTrackTitle(const std::string& track) const
{
    const std::string title = value(track, "english");
    // A track without an English title is shown by its id.
    return title.empty() ? track : title;
}

std::string STRKartwell::getBaseDir(const std::string& track) const
{
    return lastFolder(value(track, "base directory"));
}

std::string STRKartwell::getExclusionFile(const std::string& track) const
{
    const std::string file = value(track, "exclusion file");
    // Tracks without an exclusion entry use "exclusion.txt".
    return file.empty() ? "exclusion.txt" : file;
}

unsigned int STRKartwell::getLapsCount(const std::string& track) const
{
    const std::string text = value(track, "num laps");
    // A missing count means 10 laps; a present one is converted by JxFromString, starting from 0.
    if(text.empty())
        return 10;
    uint32_t laps = 0;
    Conversions::JxFromString(text, laps);
    return laps;
}

unsigned int STRKartwell::getCDTrack(const std::string& track) const
{
    const std::string text = value(track, "cd track");
    uint32_t number = 0;
    // A missing entry gives track 0.
    if(!text.empty())
        Conversions::JxFromString(text, number);
    return number;
}

std::pair<float, float> STRKartwell::getFogStartEnd(const std::string& track) const
{
    if(!isLoaded())
        return {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()};
    bool ok;
    const float start = getFloatValue(section(track), "fog start", ok);
    const float end = getFloatValue(section(track), "fog stop", ok);
    return {start, end};
}

Ogre::ColourValue STRKartwell::parseColor(const std::string& text) const
{
    if(text.empty())
        return Ogre::ColourValue::White;
    // Components the pattern does not reach stay 0.
    int r = 0, g = 0, b = 0;
    // Example: "{255,128,0}" gives red 1, green about 0.502 and blue 0. Values are not clamped, so
    // 510 gives 2.
    std::sscanf(text.c_str(), "{%d,%d,%d}", &r, &g, &b);
    return Ogre::ColourValue(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                             static_cast<float>(b) / 255.0f, 1.0f);
}

Ogre::ColourValue STRKartwell::colour(const std::string& track, const std::string& key,
                                      const Ogre::ColourValue& fallback) const
{
    const std::string text = value(track, key);
    // An empty value takes the caller's fallback, so parseColor's white default applies only when
    // parseColor is called directly.
    return text.empty() ? fallback : parseColor(text);
}

Ogre::ColourValue STRKartwell::getTrackSkyColor(const std::string& track) const
{
    return colour(track, "sky colour", Ogre::ColourValue::White);
}

Ogre::ColourValue STRKartwell::getTrackTimeTrialColor(const std::string& track) const
{
    return colour(track, "timetrial lap colour", Ogre::ColourValue::Black);
}

Ogre::ColourValue STRKartwell::getTrackAmbientColor(const std::string& track) const
{
    // Each missing ambient component keeps 0.25; alpha stays 1.
    Ogre::ColourValue result(0.25f, 0.25f, 0.25f, 1.0f);
    const char* keys[] = {"ambient red", "ambient green", "ambient blue"};
    for(int i = 0; i < 3; ++i)
    {
        const std::string text = value(track, keys[i]);
        if(text.empty())
            continue;
        float component = 0.0f;
        Conversions::JxFromString(text, component);
        // Indexes 0, 1 and 2 are red, green and blue in ColourValue's layout.
        result[static_cast<size_t>(i)] = component;
    }
    return result;
}

Ogre::Vector3 STRKartwell::getFinishCameraPos(const std::string& track) const
{
    Ogre::Vector3 position = getArray3Value(section(track), "finish camera pos");
    // Only z changes sign; x and y are used as stored.
    position.z = -position.z;
    return position;
}

std::string STRKartwell::getCarFromCharacter(const std::string& character) const
{
    const std::string car = value(character, "car");
    // A character without a car drives "feral max".
    return car.empty() ? "feral max" : car;
}

std::string STRKartwell::getBaseCarFromCar(const std::string& car) const
{
    const std::string base = value(car, "base car");
    // A base car, or a car marked "unknown", is its own base, so the chain ends after one step.
    return (base.empty() || base == "unknown") ? car : base;
}

std::string STRKartwell::getDataSubDir(const std::string& car) const
{
    return lastFolder(value(car, "data subdirectory"));
}

std::vector<std::string> STRKartwell::getCharactersByBaseCar(const std::string& baseCar) const
{
    std::vector<std::string> result;
    // The ids come from the key "available characters" in the section named by the empty string.
    for(const std::string& character : getArrayValue("", "available characters"))
    {
        // A character with no car entry counts under the base car of "feral max".
        if(getBaseCarFromCar(getCarFromCharacter(character)) == baseCar)
            result.push_back(character);
    }
    return result;
}

namespace
{
    // Car titles are shared by both title maps, so getCharacterTitle also answers for car ids.
    const char* const carTitles[][2] = {
        {"feral max", "Warthog"}, {"mustang", "Big Heaver"}, {"pickup", "Pickup"}, {"exotic", "Sabre"},
        {"orc", "Orc"},           {"skeeto", "Skeeto"},      {"supercar", "Supercar"},
    };

    // Looks the id up, remembering an unknown id with the empty text.
    std::string lookUp(std::map<std::string, std::string>& table, const std::string& id)
    {
        return table[id];
    }
}

std::string STRKartwell::getCharacterTitle(const std::string& id)
{
    static std::map<std::string, std::string> titles;
    // Filled only while empty; because lookUp inserts unknown ids, the map is never empty again
    // after the first call.
    if(titles.empty())
    {
        static const char* const characters[][2] = {
            {"frantic", "Fran Tick"}, {"cyber", "Cyberasta"}, {"radiation", "Radiation"}, {"zig", "Blade"},
            {"zag", "Chain"},         {"beryl", "Beryl"},     {"stig", "Stig"},           {"dodgy", "Dodgy"},
            {"pepper", "Boris"},      {"colonel", "Colonel"}, {"furnace", "Furnace"},     {"pablo", "Pablo"},
            {"dwayne", "Dwayne"},     {"massie", "Massie"},   {"jean", "Jean"},           {"hemp", "Hemp"},
            {"hardy", "Hardy"},       {"bill", "Bill"},       {"upjohn", "Upjohn"},       {"bendito", "Bendito"},
            {"marl", "Marl"},         {"yukio", "Yukio"},     {"bimbeau", "Bimbeau"},     {"miki", "Miki"},
            {"rosie", "Rosie"},       {"cinnamon", "Cinnamon"}, {"crayz", "CrayZ 1000"},  {"mad", "Mad"},
            {"max", "Max"},           {"driverx", "Driver X"}, {"chuck", "Chuck"},        {"punch", "Punch"},
            {"mach", "Mach"},         {"armadillo", "Armadillo"}, {"alter", "Alter"},     {"komodo", "Komodo"},
            {"panther", "Panther"},   {"volt", "Volt"},       {"razer", "Razer"},         {"argon", "Argon"},
        };
        for(const auto& row : characters)
            titles[row[0]] = row[1];
        for(const auto& row : carTitles)
            titles[row[0]] = row[1];
    }
    return lookUp(titles, id);
}

std::string STRKartwell::getCarTitle(const std::string& car)
{
    static std::map<std::string, std::string> titles;
    if(titles.empty())
    {
        for(const auto& row : carTitles)
            titles[row[0]] = row[1];
    }
    return lookUp(titles, car);
}

std::string STRKartwell::getCharacterFolderForBio(const std::string& character)
{
    static std::map<std::string, std::string> folders;
    if(folders.empty())
    {
        static const char* const rows[][2] = {
            {"frantic", "twitch"},   {"cyber", "rasta!"},     {"radiation", "the kid"}, {"zig", "blade"},
            {"zag", "chain"},        {"beryl", "feryl"},      {"stig", "stig"},         {"dodgy", "dodgy"},
            {"pepper", "boris"},     {"colonel", "slur"},     {"furnace", "burner"},    {"pablo", "diablo"},
            {"dwayne", "gimp"},      {"massie", "chopper"},   {"jean", "skidkid"},      {"hemp", "roach"},
            {"hardy", "hardbuck"},   {"bill", "bill"},        {"upjohn", "upjohn"},     {"bendito", "trip"},
            {"marl", "snort"},       {"yukio", "yukio"},      {"bimbeau", "bimbeau"},   {"miki", "buggirl"},
            {"rosie", "tootsie"},    {"cinnamon", "spicey"},  {"crayz", "crayz"},       {"mad", "mad vlad"},
            {"max", "the axe"},      {"driverx", "x"},        {"chuck", "schmuck"},     {"punch", "punch"},
            {"mach", ""},            {"armadillo", ""},       {"alter", ""},            {"komodo", ""},
            {"panther", ""},         {"volt", ""},            {"razer", ""},            {"argon", ""},
        };
        // The last eight ids map to empty text, which callers cannot tell apart from an unknown
        // id.
        for(const auto& row : rows)
            folders[row[0]] = row[1];
    }
    return lookUp(folders, character);
}

Ogre::ColourValue STRKartwell::getCharacterSpecularColor(const std::string&, const std::string&) const
{
    // Both arguments are ignored: every character gets the same mid-grey.
    return Ogre::ColourValue(0.5f, 0.5f, 0.5f, 1.0f);
}
