// A temporary user directory for archive and user-file tests: files written
// here are found by the directory route of PFLoader and the user-file access,
// which read <dir>/kartwell/<name>.
#pragma once

#include "support/TempDir.h"

#include <string>

class PFLoader;
class PFWriter;

class ArchiveDir
{
public:
    ArchiveDir();

    const std::string& path() const { return mDir.path(); }
    std::string file(const std::string& name) const;

    void write(const std::string& name, const std::string& bytes) const;
    void write(const std::string& name, const PFWriter& archive) const;
    std::string read(const std::string& name) const;

    // Writes the archive and opens it; the loader's init result.
    bool open(PFLoader& loader, const std::string& name, const PFWriter& archive) const;

private:
    TempDir mDir;
};
