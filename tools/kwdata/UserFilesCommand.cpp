// kwdata player / hiscores: the player's settings and the hiscore tables as the
// game reads them.
#include "KwData.h"

#include "state/PFLoader.h"
#include "state/STRHiscores.h"
#include "state/STRPlayerSettings.h"

#include <OgreResourceGroupManager.h>

#include <cstdio>
#include <filesystem>
#include <iostream>

namespace
{
    // The folder that holds the player's files becomes the writable location of
    // the group "PF", as the player's folder is in the game.
    void usePlayerFolder(const std::string& folder)
    {
        // The engine has to run before the ResourceGroupManager singleton is used.
        KwData::startEngine();
        Ogre::ResourceGroupManager::getSingleton().addResourceLocation(folder, "FileSystem", "PF", false, false);
    }

    void printDocument(const STRSettings& settings)
    {
        for(const std::string& section : settings.getSectionNames())
        {
            // A section with an empty name prints its keys without a header line.
            if(!section.empty())
                std::printf("[%s]\n", section.c_str());
            for(const std::string& key : settings.getKeyNames(section))
                std::printf("%s = %s\n", key.c_str(), settings.getValue(section, key, "").c_str());
        }
    }
}

namespace KwData
{
    int runPlayer(const Args& args)
    {
        if(args.size() != 1)
            return usage("player needs: PLAYER_FOLDER");
        usePlayerFolder(args[0]);
        STRPlayerSettings settings;
        // The settings are read through the "PF" group set up just above; isLoaded is what tells
        // whether a file was found and read.
        settings.parse("");
        if(!settings.isLoaded())
        {
            std::cerr << "kwdata: no readable player.str in " << args[0] << "\n";
            return 1;
        }
        printDocument(settings);
        return 0;
    }

    int runHiscores(const Args& args)
    {
        if(args.size() != 1 && args.size() != 2)
            return usage("hiscores needs: STORE_ARCHIVE [PLAYER_FOLDER]");
        startEngine();
        const std::filesystem::path store(args[0]);
        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        // The player's folder, when given, is added first, before the store's folder, in the same
        // "PF" group.
        if(args.size() == 2)
            groups.addResourceLocation(args[1], "FileSystem", "PF", false, false);
        // A store named without a folder is looked for in the current directory.
        groups.addResourceLocation(store.has_parent_path() ? store.parent_path().string() : ".", "FileSystem", "PF");

        PFLoader archive;
        // The archive is opened by its bare file name, found through the locations just added.
        if(!archive.init(store.filename().string(), ""))
        {
            std::cerr << "kwdata: cannot read the archive " << args[0] << "\n";
            return 1;
        }
        STRHiscores hiscores;
        hiscores.parse(archive, "");
        for(const std::string& section : hiscores.getSectionNames())
        {
            const auto names = hiscores.getArrayValue(section, "names");
            const auto times = hiscores.getArrayValue(section, "lap times");
            const auto characters = hiscores.getArrayValue(section, "characters");
            const auto markers = hiscores.getArrayValue(section, "4th dimension coefficient");
            // The count printed is the file's own "Number of Entries", which need not match the
            // rows listed below.
            std::printf("[%s] %d entries\n", section.c_str(), hiscores.getIntValue(section, "Number of Entries"));
            // Rows follow the names list; a shorter times, characters or coefficient list shows
            // "?" for each missing item.
            for(size_t i = 0; i < names.size(); ++i)
            {
                auto item = [i](const std::vector<std::string>& list) { return i < list.size() ? list[i] : "?"; };
                std::printf("%2zu. %-16s %10s  %-12s %s\n", i + 1, names[i].c_str(), item(times).c_str(),
                            item(characters).c_str(), item(markers).c_str());
            }
        }
        return 0;
    }
}
