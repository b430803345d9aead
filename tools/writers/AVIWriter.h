// Writes AVI files as the game's videos are made: a Cinepak stream first, a
// Microsoft ADPCM stream second, frames and sound chunks interleaved in "movi",
// an "idx1" index. For tests, fuzz seeds, benchmarks and the sample data; the
// layout switches write the variants the reader must meet (today's 56-byte audio
// stream header, INFO and JUNK in either order, a second RIFF list "AVIX", an
// index entry outside "movi", another Cinepak stream).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace AVIWriter
{
    struct Movie
    {
        uint32_t width = 0;
        uint32_t height = 0;
        uint32_t rate = 15;                    // frames per second = rate / scale
        uint32_t scale = 1;
        std::vector<std::string> videoFrames;  // Cinepak frames in play order; "" writes a chunk of size 0
        std::vector<bool> keyFrames;           // per frame; missing entries count as key frames

        uint16_t formatTag = 2;                // 2: Microsoft ADPCM
        uint16_t channels = 1;
        uint32_t sampleRate = 22050;
        uint16_t blockAlign = 512;
        std::vector<std::string> audioChunks;  // each a whole number of blocks
    };

    struct Layout
    {
        bool olderAudioHeader = true;    // the older game's 64-byte audio stream header; false: 56 bytes
        bool info = false;               // a "LIST INFO" between the header list and "movi"
        bool junk = false;               // a "JUNK" chunk there
        bool junkBeforeInfo = false;     // JUNK first, then INFO (the reader expects INFO first)
        bool indexFlag = true;           // the main header's "has index" flag
        bool index = true;               // an "idx1" chunk after "movi"
        size_t avixFrom = 0;             // not 0: frames from this one on (and the chunks beside them) go into an "AVIX" list
        bool indexOutsideMovi = false;   // one more video index entry, pointing past "movi"
        bool secondCinepakStream = false;  // a third stream, Cinepak again
        uint32_t audioHandler = 0;       // the audio stream header's handler field
    };

    std::string build(const Movie& movie, const Layout& layout = {});
}
