// Runs a fuzz target without libFuzzer, so every build exercises it:
//   kw-fuzz-<name>                   its seeds, then every seed cut at up to 64
//                                    lengths and with single bytes changed
//   kw-fuzz-<name> FILE|DIR...       the given inputs (a crash found by a session)
//   kw-fuzz-<name> --write-seeds DIR the seeds as files, a corpus to start from
// A reader that crashes, overruns or hangs fails the run (under the sanitizers in
// CI); returning is all that is checked.
#include "FuzzTarget.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{
    void runOne(const std::string& input)
    {
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    }

    // Deterministic damage: cuts at spread lengths, then bytes set to values that
    // often mean "count" or "end" (0, 0x7F, 0x80, 0xFF) at spread positions.
    size_t damage(const std::string& seed)
    {
        size_t runs = 0;
        const size_t steps = std::min<size_t>(64, seed.size());
        for(size_t k = 0; k < steps; ++k)
        {
            runOne(seed.substr(0, seed.size() * k / steps));
            ++runs;
        }
        for(size_t k = 0; k < steps; ++k)
        {
            const size_t at = seed.size() * k / steps;
            for(unsigned char value : {0x00, 0x7F, 0x80, 0xFF})
            {
                std::string changed = seed;
                changed[at] = static_cast<char>(value);
                runOne(changed);
                ++runs;
            }
        }
        return runs;
    }

    bool readFile(const std::filesystem::path& path, std::string& out)
    {
        std::ifstream file(path, std::ios::binary);
        if(!file)
            return false;
        out.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        return true;
    }
}

int main(int argc, char** argv)
{
    kwFuzzQuietEngine();
    if(argc == 3 && std::strcmp(argv[1], "--write-seeds") == 0)
    {
        std::filesystem::create_directories(argv[2]);
        const std::vector<std::string> seeds = kwFuzzSeeds();
        for(size_t i = 0; i < seeds.size(); ++i)
        {
            std::ofstream out(std::filesystem::path(argv[2]) / ("seed-" + std::to_string(i)), std::ios::binary);
            out.write(seeds[i].data(), static_cast<std::streamsize>(seeds[i].size()));
        }
        std::printf("%zu seeds written to %s\n", seeds.size(), argv[2]);
        return 0;
    }
    if(argc > 1)
    {
        size_t runs = 0;
        for(int i = 1; i < argc; ++i)
        {
            std::vector<std::filesystem::path> files;
            if(std::filesystem::is_directory(argv[i]))
            {
                for(const auto& entry : std::filesystem::directory_iterator(argv[i]))
                    files.push_back(entry.path());
            }
            else
                files.push_back(argv[i]);
            for(const auto& path : files)
            {
                std::string input;
                if(!readFile(path, input))
                {
                    std::fprintf(stderr, "cannot read %s\n", path.c_str());
                    return 2;
                }
                runOne(input);
                ++runs;
            }
        }
        std::printf("%zu inputs run\n", runs);
        return 0;
    }

    const std::vector<std::string> seeds = kwFuzzSeeds();
    if(seeds.empty())
    {
        std::fprintf(stderr, "no seeds\n");
        return 2;
    }
    size_t runs = 0;
    for(const std::string& seed : seeds)
    {
        runOne(seed);
        runs += 1 + damage(seed);
    }
    std::printf("%zu seeds, %zu inputs run\n", seeds.size(), runs);
    return 0;
}
