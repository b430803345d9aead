// Opening a large archive, looking files up in it, and parsing a large settings file.
#include "state/PFLoader.h"
#include "state/STRLoader.h"
#include "state/STRSettings.h"
#include "support/ArchiveDir.h"
#include "support/SettingsFixture.h"
#include "writers/PFWriter.h"
#include "writers/STRWriter.h"

#include <benchmark/benchmark.h>

namespace
{
    // 2,000 files: 20 folders of 100 files under "data/tracks".
    const ArchiveDir& bigArchive()
    {
        // The archive is written once per process; the static directory and flag let every later
        // call return the same 2,000-file archive without rewriting it.
        static ArchiveDir dir;
        static bool written = false;
        if(!written)
        {
            PFWriter archive;
            // Each of the 20 folders gets 100 files of 64 bytes each, named "f0.de2" to "f99.de2".
            for(int folder = 0; folder < 20; ++folder)
                for(int file = 0; file < 100; ++file)
                    archive.addFile("data/tracks/t" + std::to_string(folder), "f" + std::to_string(file) + ".de2",
                                    std::string(64, 'x'));
            dir.write("big.pf", archive);
            written = true;
        }
        return dir;
    }

    void BM_PFLoaderInit2000Files(benchmark::State& state)
    {
        const ArchiveDir& dir = bigArchive();
        for(auto _ : state)
        {
            // A new loader each iteration, so the whole init of the 2,000-entry archive is timed
            // every time.
            PFLoader loader;
            benchmark::DoNotOptimize(loader.init("big.pf", dir.path()));
        }
    }
    BENCHMARK(BM_PFLoaderInit2000Files)->Unit(benchmark::kMillisecond);

    void BM_PFLoader10000LookUps(benchmark::State& state)
    {
        PFLoader loader;
        // The archive is opened before the timed loop, so only the lookups are measured.
        loader.init("big.pf", bigArchive().path());
        for(auto _ : state)
        {
            uint32_t found = 0;
            for(int i = 0; i < 10000; ++i)
            {
                // 7 shares no factor with 20 and 13 none with 100, so every folder and every file
                // index is reached; i = 21 gives folder 7, file 73. Every name asked for was
                // written.
                const int folder = (i * 7) % 20, file = (i * 13) % 100;
                found += loader.getFileSize("data/tracks/t" + std::to_string(folder), "f" + std::to_string(file) + ".de2");
            }
            // Summing the sizes and passing the sum on keeps the lookups from being optimised
            // away.
            benchmark::DoNotOptimize(found);
        }
    }
    BENCHMARK(BM_PFLoader10000LookUps)->Unit(benchmark::kMillisecond);

    void BM_STRSettingsParse200KB(benchmark::State& state)
    {
        IniText ini;
        // Whole 40-key sections are added until the text reaches 200 KiB, so it can pass that by
        // up to one section. The byte count below uses the real size.
        for(int section = 0; ini.str().size() < 200 * 1024; ++section)
        {
            ini.section("section " + std::to_string(section) + " parameters");
            for(int key = 0; key < 40; ++key)
                ini.set("key " + std::to_string(key), "{1.5,2.5,3.5}");
        }
        SettingsFixture fixture;
        fixture.pack("data/misc", "big.str", ini.str());
        const PFLoader& archive = fixture.archive();
        for(auto _ : state)
        {
            STRSettings settings;
            settings.parse(archive, "data/misc", "big.str");
            benchmark::DoNotOptimize(settings.isLoaded());
        }
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(ini.str().size()));
    }
    BENCHMARK(BM_STRSettingsParse200KB)->Unit(benchmark::kMillisecond);
}
