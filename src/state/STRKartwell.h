// The content catalogue "kartwell.str": what the game knows about a track, car
// or character id (display names, folders, fog, colours, lap counts, music),
// plus three built-in tables of display names and biography folders.
// Everything about an id lives in the section "<id> parameters".
#pragma once

#include "state/STRSettings.h"

#include <OgreColourValue.h>

#include <string>
#include <utility>
#include <vector>

class STRKartwell : public STRSettings
{
public:
    // Reads "kartwell.str" from the archive's root folder.
    void parse(const PFLoader& archive);

    std::string getTrackTitle(const std::string& track) const;
    std::string getBaseDir(const std::string& track) const;
    std::string getExclusionFile(const std::string& track) const;
    unsigned int getLapsCount(const std::string& track) const;
    unsigned int getCDTrack(const std::string& track) const;
    std::pair<float, float> getFogStartEnd(const std::string& track) const;
    Ogre::ColourValue getTrackSkyColor(const std::string& track) const;
    Ogre::ColourValue getTrackTimeTrialColor(const std::string& track) const;
    Ogre::ColourValue getTrackAmbientColor(const std::string& track) const;
    Ogre::Vector3 getFinishCameraPos(const std::string& track) const;

    std::string getCarFromCharacter(const std::string& character) const;
    std::string getBaseCarFromCar(const std::string& car) const;
    std::string getDataSubDir(const std::string& car) const;
    std::vector<std::string> getCharactersByBaseCar(const std::string& baseCar) const;

    // Built-in tables; an unknown id is remembered with an empty text.
    std::string getCharacterTitle(const std::string& id);
    std::string getCarTitle(const std::string& car);
    std::string getCharacterFolderForBio(const std::string& character);

    Ogre::ColourValue parseColor(const std::string& text) const;
    Ogre::ColourValue getCharacterSpecularColor(const std::string& character, const std::string& other) const;

private:
    static std::string section(const std::string& id) { return id + " parameters"; }
    // The value, or empty when the key is missing or the document not loaded.
    std::string value(const std::string& id, const std::string& key) const;
    Ogre::ColourValue colour(const std::string& track, const std::string& key, const Ogre::ColourValue& fallback) const;
    static std::string lastFolder(const std::string& path);
};
