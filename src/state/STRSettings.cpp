/*
 * Holds one settings file as a SimpleIni document and answers typed queries on it. parse fetches
 * the text through STRLoader and passes it to loadText, which replaces the whole document. Every
 * getter goes through findValue, which gives null until a load succeeded, so each getter then
 * falls back to its zero or default value. saveText is the reverse path, through a writer that
 * turns each line end into CR LF.
 */
#include "state/STRSettings.h"

#include "state/Conversions.h"
#include "state/STRLoader.h"
#include "state/Tools.h"

#include <cstdint>
#include <cstdio>

// The three flags are SimpleIni's UTF-8, multi-key and multi-line switches, all off: the text is
// taken as plain bytes, a repeated key keeps one value, and no value spans lines.
STRSettings::STRSettings() : mDocument(false, false, false)
{
    mDocument.SetSpaces(true);
}

void STRSettings::parse(const PFLoader& archive, const std::string& folder, const std::string& fileName)
{
    loadText(STRLoader().load(archive, folder, fileName));
}

void STRSettings::loadText(const std::string& text)
{
    mDocument.Reset();
    mIsLoaded = false;
    // LoadData returns a negative SimpleIni error code on failure; the flag then stays false, so
    // every getter answers with its default.
    mIsLoaded = mDocument.LoadData(text.data(), text.size()) >= 0;
}

namespace
{
    // SimpleIni ends lines with "\n" off Windows; the settings files use CR LF.
    class CrLfWriter : public STRSettings::Document::OutputWriter
    {
    public:
        explicit CrLfWriter(std::string& text) : mText(text) {}
        void Write(const char* data) override
        {
            // Each '\n' gets a '\r' in front of it, so "a = 1\n" becomes "a = 1\r\n"; the loop
            // ends at the chunk's terminating null.
            for(; *data; ++data)
            {
                if(*data == '\n')
                    mText += '\r';
                mText += *data;
            }
        }

    private:
        std::string& mText;
    };
}

bool STRSettings::saveText(std::string& text) const
{
    text.clear();
    CrLfWriter writer(text);
    // The false is SimpleIni's signature flag: no UTF-8 byte order mark goes ahead of the text.
    return mDocument.Save(writer, false) >= 0;
}

const char* STRSettings::findValue(const std::string& section, const std::string& key) const
{
    if(!mIsLoaded)
        return nullptr;
    // The null default tells a missing key apart from a key whose value is empty.
    return mDocument.GetValue(section.c_str(), key.c_str(), nullptr);
}

std::string STRSettings::getValue(const std::string& section, const std::string& key,
                                  const std::string& defaultValue) const
{
    const char* value = findValue(section, key);
    // A key that is present with an empty value gives "", not the default.
    return value ? std::string(value) : defaultValue;
}

int STRSettings::getIntValue(const std::string& section, const std::string& key, bool& ok) const
{
    ok = false;
    const char* value = findValue(section, key);
    // A missing key and an empty value both give 0 with ok false; otherwise ok is whatever
    // Conversions::JxFromString reports.
    if(!value || !*value)
        return 0;
    int32_t result = 0;
    ok = Conversions::JxFromString(std::string(value), result);
    return result;
}

int STRSettings::getIntValue(const std::string& section, const std::string& key) const
{
    bool ok;
    return getIntValue(section, key, ok);
}

int STRSettings::getIntValue(const std::string& section, const std::string& key, int defaultValue) const
{
    bool ok;
    const int result = getIntValue(section, key, ok);
    // The default covers a missing key, an empty value and text that JxFromString rejects alike.
    return ok ? result : defaultValue;
}

float STRSettings::getFloatValue(const std::string& section, const std::string& key, bool& ok) const
{
    ok = false;
    const char* value = findValue(section, key);
    if(!value || !*value)
        return 0.0f;
    float result = 0.0f;
    ok = Conversions::JxFromString(std::string(value), result);
    return result;
}

float STRSettings::getFloatValue(const std::string& section, const std::string& key) const
{
    bool ok;
    return getFloatValue(section, key, ok);
}

float STRSettings::getFloatValue(const std::string& section, const std::string& key, float defaultValue) const
{
    bool ok;
    const float result = getFloatValue(section, key, ok);
    return ok ? result : defaultValue;
}

Ogre::Vector2 STRSettings::getArray2Value(const std::string& section, const std::string& key) const
{
    Ogre::Vector2 result(0.0f, 0.0f);
    const char* value = findValue(section, key);
    if(value && *value)
        std::sscanf(value, "{%f,%f}", &result.x, &result.y);
    return result;
}

Ogre::Vector3 STRSettings::getArray3Value(const std::string& section, const std::string& key, bool& ok) const
{
    Ogre::Vector3 result(0.0f, 0.0f, 0.0f);
    const char* value = findValue(section, key);
    // ok only says that a non-empty value was found, not that all three fields matched: "{1,2}"
    // gives ok true and z = 0.
    ok = value && *value;
    if(ok)
        std::sscanf(value, "{%f,%f,%f}", &result.x, &result.y, &result.z);
    return result;
}

Ogre::Vector3 STRSettings::getArray3Value(const std::string& section, const std::string& key) const
{
    bool ok;
    return getArray3Value(section, key, ok);
}

Ogre::Vector4 STRSettings::getArray4Value(const std::string& section, const std::string& key, bool& ok) const
{
    Ogre::Vector4 result(0.0f, 0.0f, 0.0f, 0.0f);
    const char* value = findValue(section, key);
    ok = value && *value;
    if(ok)
        std::sscanf(value, "{%f,%f,%f,%f}", &result.x, &result.y, &result.z, &result.w);
    return result;
}

Ogre::Vector4 STRSettings::getArray4Value(const std::string& section, const std::string& key) const
{
    bool ok;
    return getArray4Value(section, key, ok);
}

std::vector<std::string> STRSettings::getArrayValue(const std::string& section, const std::string& key,
                                                    bool& ok) const
{
    ok = false;
    const char* found = findValue(section, key);
    std::string value = found ? found : "";
    // Fewer than three characters can hold no item between braces, so "{}" and "" give no items
    // with ok false, while "{a}" gives one item.
    if(value.size() < 3)
        return {};
    // Each brace is stripped only when present, so a bare "a,b" reads the same as "{a,b}".
    if(value.front() == '{')
        value.erase(0, 1);
    if(!value.empty() && value.back() == '}')
        value.pop_back();
    ok = true;
    // keepEmpty keeps empty parts: "{a,,b}" gives "a", "", "b"; an item that itself holds a comma
    // comes back as two items.
    return Tools::splitpath(value, ",", true);
}

std::vector<std::string> STRSettings::getArrayValue(const std::string& section, const std::string& key) const
{
    bool ok;
    return getArrayValue(section, key, ok);
}

std::string STRSettings::arrayToString(const std::vector<std::string>& items) const
{
    // {"a","b"} gives "{a,b}"; an empty list gives "{}", which getArrayValue reads back as no
    // items with ok false.
    std::string text = "{";
    for(size_t i = 0; i < items.size(); ++i)
    {
        if(i)
            text += ",";
        text += items[i];
    }
    return text + "}";
}

namespace
{
    // The list is taken by copy so it can be sorted; SimpleIni returns names in no set order, and
    // LoadOrder sorts them by the order each entry was created.
    std::vector<std::string> namesInLoadOrder(STRSettings::Document::TNamesDepend names)
    {
        names.sort(STRSettings::Document::Entry::LoadOrder());
        std::vector<std::string> result;
        for(const auto& entry : names)
            result.push_back(entry.pItem);
        return result;
    }
}

std::vector<std::string> STRSettings::getSectionNames() const
{
    Document::TNamesDepend sections;
    mDocument.GetAllSections(sections);
    return namesInLoadOrder(sections);
}

std::vector<std::string> STRSettings::getKeyNames(const std::string& section) const
{
    Document::TNamesDepend keys;
    // A section that does not exist leaves the list empty.
    mDocument.GetAllKeys(section.c_str(), keys);
    return namesInLoadOrder(keys);
}
