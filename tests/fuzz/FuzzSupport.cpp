/*
 * Gives every fuzz target one scratch user folder per process, named by its process id under the
 * temp directory, with the storage subfolder made up front and all of it removed when the static
 * folder is destroyed at exit. Inputs are written there as fresh files, and archives are opened
 * from it by PFLoader once the engine log exists.
 */
#include "FuzzTarget.h"

#include "state/PFLoader.h"

#include <OgreLogManager.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace
{
    struct ScratchFolder
    {
        ScratchFolder()
            : mPath(std::filesystem::temp_directory_path() / ("kw-fuzz-" + std::to_string(::getpid())))
        {
            std::filesystem::create_directories(mPath / PFLoader::mAndroidStorageDir);
        }
        ~ScratchFolder()
        {
            // The error_code overload keeps a failed removal from throwing during static
            // destruction.
            std::error_code ignored;
            std::filesystem::remove_all(mPath, ignored);
        }
        std::filesystem::path mPath;
    };

    const ScratchFolder& scratch()
    {
        // Made on the first call, so the folder exists before any path into it is built.
        static const ScratchFolder folder;
        return folder;
    }
}

const std::string& kwFuzzUserDir()
{
    static const std::string path = scratch().mPath.string();
    return path;
}

void kwFuzzWriteUserFile(const std::string& name, const std::string& bytes)
{
    // A new file each time: cutting the old one short makes the file system
    // write it out at its close, milliseconds an input.
    const std::filesystem::path path = scratch().mPath / PFLoader::mAndroidStorageDir / name;
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void kwFuzzQuietEngine()
{
    if(Ogre::LogManager::getSingletonPtr())
        return;
    static Ogre::LogManager logs;
    // Default log, no debugger output and no file output, so hostile inputs cost nothing to
    // report.
    logs.createLog("fuzz.log", true, false, true);
}

bool kwFuzzOpenArchive(PFLoader& loader, const std::string& archiveBytes)
{
    // The log must exist before init, which reports its errors to it.
    kwFuzzQuietEngine();
    kwFuzzWriteUserFile("fuzz.pf", archiveBytes);
    return loader.init("fuzz.pf", kwFuzzUserDir());
}
