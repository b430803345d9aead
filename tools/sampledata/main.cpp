// kw-sampledata OUTDIR: writes the made-up sample data set the game can run on.
#include "SampleWorld.h"

#include "state/SettingsKey.h"

#include <filesystem>
#include <iostream>

int main(int argc, char** argv)
{
    if(argc != 2)
    {
        std::cerr << "usage: kw-sampledata OUTDIR\n";
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(argv[1], ec);
    if(ec)
    {
        std::cerr << "kw-sampledata: cannot create " << argv[1] << ": " << ec.message() << "\n";
        return 1;
    }
    std::string error;
    if(!SampleWorld::write(argv[1], DefaultSettingsKey, error))
    {
        std::cerr << "kw-sampledata: " << error << "\n";
        return 1;
    }
    return 0;
}
