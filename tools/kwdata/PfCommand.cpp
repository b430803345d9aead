// kwdata pf: the files of a packed archive, as PFLoader finds them.
#include "KwData.h"

#include "state/FileView.h"
#include "state/PFLoader.h"

#include <OgreResourceGroupManager.h>

#include <cstdio>
#include <filesystem>
#include <iostream>

namespace
{
    // Through the resource group "PF", as the game opens its archives.
    bool openArchive(const std::string& path, PFLoader& archive)
    {
        // Opens the archive the same way the model commands do: the archive's folder is added to
        // "PF" and the archive is opened by its bare file name.
        KwData::startEngine();
        const std::filesystem::path file(path);
        const std::string folder = file.has_parent_path() ? file.parent_path().string() : ".";
        Ogre::ResourceGroupManager::getSingleton().addResourceLocation(folder, "FileSystem", "PF");
        if(archive.init(file.filename().string(), ""))
            return true;
        std::cerr << "kwdata: cannot read the archive " << path << "\n";
        return false;
    }
}

namespace KwData
{
    int runPf(const Args& args)
    {
        // list prints one line per file: path, offset and size, separated by tabs.
        if(args.size() == 2 && args[0] == "list")
        {
            PFLoader archive;
            if(!openArchive(args[1], archive))
                return 1;
            for(const PFLoader::FileInfo& file : archive.listFiles())
                std::printf("%s\t%u\t%u\n", file.mPath.c_str(), file.mOffset, file.mSize);
            return 0;
        }
        // cat copies one file's raw bytes, found by folder and name, to standard output.
        if(args.size() == 4 && args[0] == "cat")
        {
            PFLoader archive;
            if(!openArchive(args[1], archive))
                return 1;
            FileView file(archive, args[2], args[3]);
            if(!file.isOpen())
            {
                std::cerr << "kwdata: no file " << args[3] << " in folder \"" << args[2] << "\" of " << args[1] << "\n";
                return 1;
            }
            std::fwrite(file.bytes().data(), 1, file.size(), stdout);
            // A failed flush, such as a closed pipe, gives exit status 1.
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        // Any other subcommand or argument count is wrong usage.
        return usage("pf needs: list ARCHIVE | cat ARCHIVE FOLDER NAME");
    }
}
