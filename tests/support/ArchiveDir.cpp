/*
 * Keeps every file inside the storage subfolder that PFLoader's directory route reads, made when
 * the object is built after the engine log is set up; write, read and file resolve names there,
 * and open writes a PFWriter archive and then gives the loader the temporary root, not the
 * subfolder.
 */
#include "support/ArchiveDir.h"

#include "state/PFLoader.h"
#include "support/LogCapture.h"
#include "writers/PFWriter.h"

#include <filesystem>

ArchiveDir::ArchiveDir()
{
    LogCapture::ensureEngineLog();
    std::filesystem::create_directories(mDir.path() + "/" + PFLoader::mAndroidStorageDir);
}

std::string ArchiveDir::file(const std::string& name) const
{
    return mDir.path() + "/" + PFLoader::mAndroidStorageDir + "/" + name;
}

void ArchiveDir::write(const std::string& name, const std::string& bytes) const
{
    mDir.write(PFLoader::mAndroidStorageDir + "/" + name, bytes);
}

void ArchiveDir::write(const std::string& name, const PFWriter& archive) const
{
    write(name, archive.build());
}

std::string ArchiveDir::read(const std::string& name) const
{
    return mDir.read(PFLoader::mAndroidStorageDir + "/" + name);
}

bool ArchiveDir::open(PFLoader& loader, const std::string& name, const PFWriter& archive) const
{
    write(name, archive);
    return loader.init(name, mDir.path());
}
