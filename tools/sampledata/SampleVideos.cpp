/*
 * Generates the gameshell's short movies. For each name in names(), it draws 30 frames of a white
 * square moving over two coloured stripes and Cinepak-encodes them. It then adds a mono ADPCM tone
 * lasting the same two seconds, cut into chunks, and wraps both in an AVI file in gameshell.pf. A
 * movie's colours and pitch come from its place in the list.
 */
#include "SampleVideos.h"

#include "writers/ADPCMWriter.h"
#include "writers/AVIWriter.h"
#include "writers/CinepakWriter.h"
#include "writers/PFWriter.h"

#include <algorithm>
#include <cstdint>

namespace
{
    constexpr unsigned int FramesPerSecond = 15;
    constexpr unsigned int Frames = 30;
    constexpr uint16_t BlockAlign = 512;
    // The last chunk takes whatever blocks remain.
    constexpr unsigned int BlocksPerChunk = 11;   // about half a second of sound per chunk

    // One picture: two background stripes in the video's colour, a white square
    // moving left to right and a dark bar that grows with time.
    std::vector<uint8_t> picture(unsigned int width, unsigned int height, unsigned int index, unsigned int frame)
    {
        // Each channel is kept within 60..219, 40..219 and 50..219; for example, index 1 gives
        // (97, 111, 103).
        const uint8_t base[3] = {static_cast<uint8_t>(60 + index * 37 % 160), static_cast<uint8_t>(40 + index * 71 % 180),
                                 static_cast<uint8_t>(50 + index * 53 % 170)};
        const unsigned int side = height / 4;
        // The square's left edge runs from 0 at frame 0 to width - side at frame 29, so it ends at
        // the right edge: for 160x120, side is 30 and x goes from 0 to 130.
        const unsigned int squareX = (width - side) * frame / (Frames - 1);
        const unsigned int squareY = height / 2 - side / 2;
        // The bar is width/30 wide at frame 0 and the full width at the last frame: 5 pixels per
        // frame at width 160.
        const unsigned int bar = width * (frame + 1) / Frames;
        std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
        for(unsigned int y = 0; y < height; ++y)
            for(unsigned int x = 0; x < width; ++x)
            {
                uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
                const bool lower = y >= height / 2;
                for(int c = 0; c < 3; ++c)
                    p[c] = lower ? static_cast<uint8_t>(base[c] / 2) : base[c];
                // The square is tested first, so it wins wherever it would overlap the bar.
                if(x >= squareX && x < squareX + side && y >= squareY && y < squareY + side)
                    std::fill_n(p, 3, 235);
                else if(y >= height - 8 && x < bar)
                    std::fill_n(p, 3, 16);
            }
        return rgb;
    }
}

namespace SampleVideos
{
    const std::vector<std::string>& names()
    {
        static const std::vector<std::string> all = {
            "intro.avi",   "tarnwick.avi", "apple.avi",  "banana.avi", "orange.avi", "sberry.avi", "tangelo.avi",
            "peach.avi",   "passion.avi",  "cherry.avi", "papaya.avi", "mango.avi",  "rberry.avi", "brussel.avi"};
        return all;
    }

    std::string build(const std::string& name)
    {
        const auto found = std::find(names().begin(), names().end(), name);
        // A name not in the list gets index 14, one past the last, which only shifts its colours
        // and tone.
        const unsigned int index = static_cast<unsigned int>(found - names().begin());
        AVIWriter::Movie movie;
        movie.width = name == "brussel.avi" ? 150 : 160;
        movie.height = name == "brussel.avi" ? 110 : 120;
        movie.rate = FramesPerSecond;
        CinepakWriter::Encoder encoder(movie.width, movie.height);
        for(unsigned int f = 0; f < Frames; ++f)
        {
            // The encoder's key-frame flag and keyFrames both mark frame 0 alone, so the two lists
            // agree.
            movie.videoFrames.push_back(encoder.encode(picture(movie.width, movie.height, index, f), f == 0));
            movie.keyFrames.push_back(f == 0);
        }

        movie.channels = 1;
        movie.blockAlign = BlockAlign;
        // The tone lasts Frames / FramesPerSecond = 2 seconds to match the pictures, at 330 Hz
        // plus 55 Hz per index: intro 330 Hz, tarnwick 385 Hz.
        const std::vector<std::string> blocks = ADPCMWriter::encode(
            ADPCMWriter::tone(330.0f + 55.0f * static_cast<float>(index), static_cast<float>(Frames) / FramesPerSecond,
                              movie.sampleRate, 1),
            1, BlockAlign);
        for(size_t b = 0; b < blocks.size(); b += BlocksPerChunk)
        {
            std::string chunk;
            for(size_t k = b; k < blocks.size() && k < b + BlocksPerChunk; ++k)
                chunk += blocks[k];
            movie.audioChunks.push_back(chunk);
        }

        AVIWriter::Layout layout;
        // Only intro.avi gets the info and junk chunks in its layout.
        layout.info = layout.junk = name == "intro.avi";
        return AVIWriter::build(movie, layout);
    }

    void add(PFWriter& gameshell)
    {
        for(const std::string& name : names())
            gameshell.addFile("data/gameshell", name, build(name));
    }
}
