// Reading and converting a made-up model of 100,000 triangles (four parts with
// collision trees, eight textures, a quarter of the cells coloured): the file
// alone, and the whole load with welding and corner lists as the model pool
// does it. Each reports the process's peak resident memory.
#include "formats/DE2.h"
#include "formats/DE2Loader.h"
#include "state/FileView.h"
#include "support/LogCapture.h"
#include "support/ModelFixtures.h"
#include "writers/DE2Writer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>

namespace
{
    const std::string& largeModelBytes()
    {
        static const std::string bytes = DE2Writer::build(ModelFixtures::largeModel(100000));
        return bytes;
    }

    // VmHWM: the most memory the process has held resident, in MiB.
    double peakResidentMiB()
    {
        std::ifstream status("/proc/self/status");
        for(std::string line; std::getline(status, line);)
            if(line.rfind("VmHWM:", 0) == 0)
                return std::stod(line.substr(6)) / 1024.0;
        return 0.0;
    }

    void BM_DE2Read100kTriangles(benchmark::State& state)
    {
        LogCapture::ensureEngineLog();
        const std::string& bytes = largeModelBytes();
        for(auto _ : state)
        {
            FileView view(bytes, "large.de2");
            DE2::DE2_File file;
            benchmark::DoNotOptimize(DE2::readDE2(view, file));
        }
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
        state.counters["file_MiB"] = bytes.size() / 1048576.0;
        state.counters["peak_rss_MiB"] = peakResidentMiB();
    }
    BENCHMARK(BM_DE2Read100kTriangles)->Unit(benchmark::kMillisecond)->MinTime(2.0);

    size_t loadLargeModel(const std::string& bytes)
    {
        FileView view(bytes, "large.de2");
        DE2Loader loader;
        std::vector<MSHData> parts;
        benchmark::DoNotOptimize(loader.load(parts, view, false));
        size_t triangles = 0;
        for(const MSHData& part : parts)
            triangles += part.mTriangleCount;
        return triangles;
    }

    // The first load of a process also pays for touching its memory the first
    // time (a race loads its models once): reported apart as first_load_ms.
    void BM_DE2Load100kTrianglesWithNormals(benchmark::State& state)
    {
        LogCapture::ensureEngineLog();
        const std::string& bytes = largeModelBytes();
        static double firstLoadMs = -1.0;
        if(firstLoadMs < 0.0)
        {
            const auto start = std::chrono::steady_clock::now();
            loadLargeModel(bytes);
            firstLoadMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
        size_t triangles = 0;
        for(auto _ : state)
            triangles = loadLargeModel(bytes);
        state.counters["triangles"] = static_cast<double>(triangles);
        state.counters["first_load_ms"] = firstLoadMs;
        state.counters["peak_rss_MiB"] = peakResidentMiB();
    }
    BENCHMARK(BM_DE2Load100kTrianglesWithNormals)->Unit(benchmark::kMillisecond)->MinTime(2.0);
}
