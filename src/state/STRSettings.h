// One settings file of the older game held as case-insensitive INI data, with
// typed getters that never fail: a missing key gives the getter's default, a
// document that did not load gives every getter's default. Lists are written
// "{a,b,c}"; vectors "{x,y,z}". Subclasses add the catalogue queries and writing.
#pragma once

#include <OgreVector.h>
#include <SimpleIni.h>

#include <sstream>
#include <string>
#include <vector>

class PFLoader;

class STRSettings
{
public:
    typedef CSimpleIniTempl<char, SI_NoCase<char>, SI_ConvertA<char>> Document;

    STRSettings();

    // Reads and unscrambles the file; a file missing from the archive loads as an
    // empty document.
    void parse(const PFLoader& archive, const std::string& folder, const std::string& fileName);

    bool isLoaded() const { return mIsLoaded; }

    std::string getValue(const std::string& section, const std::string& key, const std::string& defaultValue) const;

    int getIntValue(const std::string& section, const std::string& key, bool& ok) const;
    int getIntValue(const std::string& section, const std::string& key) const;
    int getIntValue(const std::string& section, const std::string& key, int defaultValue) const;

    float getFloatValue(const std::string& section, const std::string& key, bool& ok) const;
    float getFloatValue(const std::string& section, const std::string& key) const;
    float getFloatValue(const std::string& section, const std::string& key, float defaultValue) const;

    Ogre::Vector2 getArray2Value(const std::string& section, const std::string& key) const;
    Ogre::Vector3 getArray3Value(const std::string& section, const std::string& key, bool& ok) const;
    Ogre::Vector3 getArray3Value(const std::string& section, const std::string& key) const;
    Ogre::Vector4 getArray4Value(const std::string& section, const std::string& key, bool& ok) const;
    Ogre::Vector4 getArray4Value(const std::string& section, const std::string& key) const;

    std::vector<std::string> getArrayValue(const std::string& section, const std::string& key, bool& ok) const;
    std::vector<std::string> getArrayValue(const std::string& section, const std::string& key) const;

    std::string arrayToString(const std::vector<std::string>& items) const;

    // Sections ("" for the global keys) and their keys, in the order they were read.
    std::vector<std::string> getSectionNames() const;
    std::vector<std::string> getKeyNames(const std::string& section) const;

    template <typename T>
    std::string arrayToString(const std::vector<T>& items) const
    {
        std::vector<std::string> texts;
        for(const T& item : items)
        {
            std::ostringstream out;
            out << item;
            texts.push_back(out.str());
        }
        return arrayToString(texts);
    }

protected:
    // Empties the document and loads the text; loaded follows the result.
    void loadText(const std::string& text);
    // The whole document as the game writes settings files: sections and keys in
    // the order they were first added, " = ", CR LF line ends, no signature.
    bool saveText(std::string& text) const;
    // The stored value text, or null when the document is not loaded or has no such key.
    const char* findValue(const std::string& section, const std::string& key) const;

    Document mDocument;
    bool mIsLoaded = false;
};
