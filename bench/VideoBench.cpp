// Decoding the videos: a 640 x 480 Cinepak video with stereo ADPCM sound,
// written by ffmpeg once into the build folder, decoded whole by our decoder
// beside ffmpeg decoding the same file (its own -benchmark figure, taken once
// per run: counters "ffmpeg_ms" and "ratio", ours over ffmpeg's); and the ADPCM
// decode rate. Without ffmpeg the Cinepak benchmarks say so and skip.
#include "media/ADPCMDecode.h"
#include "media/CinepackDecode.h"
#include "writers/ADPCMWriter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <regex>

namespace
{
    const std::string& videoPath()
    {
        static const std::string path = std::string(KW_BENCH_DIR) + "/cinepak-640x480.avi";
        return path;
    }

    bool haveFfmpeg()
    {
        return std::system("ffmpeg -version >/dev/null 2>&1") == 0;
    }

    // 50 frames of a moving test picture with a tone, as ffmpeg's encoder writes
    // them (multiple strips, V1 and V4, inter frames). Made once: the encoder
    // takes about a second a frame.
    bool ensureVideo()
    {
        if(std::filesystem::exists(videoPath()))
            return true;
        if(!haveFfmpeg())
            return false;
        const std::string partial = videoPath() + ".part.avi";
        const std::string command =
            "ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=size=640x480:rate=25 -f lavfi -i "
            "sine=frequency=300:sample_rate=44100 -t 2 -c:v cinepak -c:a adpcm_ms -ac 2 '" + partial + "'";
        if(std::system(command.c_str()) != 0)
            return false;
        std::filesystem::rename(partial, videoPath());
        return true;
    }

    Ogre::DataStreamPtr openVideo()
    {
        auto file = new std::ifstream(videoPath(), std::ios::binary);
        return std::make_shared<Ogre::FileStreamDataStream>(videoPath(), file, true);
    }

    // ffmpeg decoding the video's pictures to nothing, one thread: its own
    // measure of the decoding loop (start-up excluded), best of three.
    double ffmpegSeconds()
    {
        double best = 0.0;
        const std::regex realTime("rtime=([0-9.]+)s");
        for(int run = 0; run < 3; ++run)
        {
            const std::string command =
                "ffmpeg -nostdin -benchmark -threads 1 -i '" + videoPath() + "' -map 0:v -f null - 2>&1";
            FILE* pipe = popen(command.c_str(), "r");
            if(!pipe)
                return 0.0;
            std::string output;
            char buffer[512];
            while(std::fgets(buffer, sizeof buffer, pipe))
                output += buffer;
            pclose(pipe);
            std::smatch match;
            if(!std::regex_search(output, match, realTime))
                return 0.0;
            const double seconds = std::stod(match[1]);
            best = run == 0 ? seconds : std::min(best, seconds);
        }
        return best;
    }

    void BM_CinepakDecode640x480(benchmark::State& state)
    {
        if(!ensureVideo())
        {
            state.SkipWithError("ffmpeg is needed to write the 640 x 480 Cinepak video");
            return;
        }
        std::ostream quiet(nullptr);
        CinepackDecode decoder;
        decoder.setDiagnostics(quiet, quiet);
        if(!decoder.init(openVideo()))
        {
            state.SkipWithError("the video does not open");
            return;
        }
        const double ffmpeg = ffmpegSeconds();
        size_t frames = 0;
        const auto start = std::chrono::steady_clock::now();
        for(auto _ : state)
        {
            decoder.resetCurrentFrame();
            while(decoder.decodeVideoFrame())
                ++frames;
            benchmark::DoNotOptimize(decoder.getPicture().data());
        }
        const double ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                            static_cast<double>(state.iterations());
        state.SetItemsProcessed(static_cast<int64_t>(frames));
        state.counters["frames"] = static_cast<double>(decoder.getVideoFrames().size());
        state.counters["ffmpeg_ms"] = ffmpeg * 1000.0;
        state.counters["ratio"] = ffmpeg > 0.0 ? ours / ffmpeg : 0.0;
    }
    BENCHMARK(BM_CinepakDecode640x480)->Unit(benchmark::kMillisecond);

    // One second of 44.1 kHz stereo sound in 1,024-byte blocks, one chunk.
    void BM_ADPCMDecodeStereo(benchmark::State& state)
    {
        std::vector<unsigned char> chunk;
        for(const std::string& block : ADPCMWriter::encode(ADPCMWriter::tone(440.0f, 1.0f, 44100, 2), 2, 1024))
            chunk.insert(chunk.end(), block.begin(), block.end());
        const ADPCMDecode decode(true, 1024, 2, 44100);
        std::vector<short> samples;
        for(auto _ : state)
        {
            decode.decode(chunk, samples);
            benchmark::DoNotOptimize(samples.data());
        }
        state.SetBytesProcessed(static_cast<int64_t>(chunk.size() * state.iterations()));
        state.SetItemsProcessed(static_cast<int64_t>(samples.size() * state.iterations()));
    }
    BENCHMARK(BM_ADPCMDecodeStereo)->Unit(benchmark::kMicrosecond);
}
