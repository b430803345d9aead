// One Cinepak frame, decoded twice in a row (the second time over the first's
// picture and codebooks) into a picture whose size the input's first four bytes
// give (1 to MaxSide on each side, big-endian): any rectangle, strip count or
// chunk size must stay inside that picture.
#include "FuzzTarget.h"

#include "media/CinepackDecode.h"
#include "state/FileView.h"
#include "writers/AVIWriter.h"
#include "writers/CinepakWriter.h"

#include <ostream>

namespace
{
    // Small pictures: every size class of strips and blocks, edges that cut a
    // block included, without each input clearing and drawing a whole screen.
    constexpr uint32_t MaxSide = 64;

    std::string withSize(uint16_t width, uint16_t height, const std::string& frame)
    {
        return std::string{static_cast<char>(width >> 8), static_cast<char>(width & 0xFF),
                           static_cast<char>(height >> 8), static_cast<char>(height & 0xFF)} + frame;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kwFuzzQuietEngine();
    if(size < 4)
        return 0;
    AVIWriter::Movie movie;
    movie.width = (static_cast<uint32_t>(data[0] << 8 | data[1]) % MaxSide) + 1;
    movie.height = (static_cast<uint32_t>(data[2] << 8 | data[3]) % MaxSide) + 1;
    const std::string frame(reinterpret_cast<const char*>(data) + 4, size - 4);
    movie.videoFrames = {frame, frame};
    movie.blockAlign = 64;
    movie.audioChunks = {std::string(64, '\0')};

    std::ostream quiet(nullptr);
    CinepackDecode decoder;
    decoder.setDiagnostics(quiet, quiet);
    if(!decoder.init(FileView(AVIWriter::build(movie), "fuzz.avi").createStream()))
        return 0;
    unsigned int sum = 0;
    while(decoder.decodeVideoFrame())
        for(size_t i = 0; i < decoder.getPicture().size(); i += 61)
            sum += decoder.getPicture()[i];
    return sum == 0xFFFFFFFF ? 1 : 0;
}

std::vector<std::string> kwFuzzSeeds()
{
    using CinepakWriter::Block;
    std::vector<std::string> seeds;
    CinepakWriter::Encoder encoder(30, 18, 8);
    std::vector<uint8_t> picture(30 * 18 * 3);
    for(size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<uint8_t>(i * 7 % 251);
    seeds.push_back(withSize(30, 18, encoder.encode(picture, true)));
    std::fill(picture.begin(), picture.begin() + 90, 0);
    seeds.push_back(withSize(30, 18, encoder.encode(picture, false)));

    CinepakWriter::Entry red;
    red.y[0] = red.y[1] = red.y[2] = red.y[3] = 120;
    red.v = 60;
    Block skip, v4;
    skip.kind = Block::Skip;
    v4.kind = Block::V4;
    const std::string partial = CinepakWriter::strip(
        false, 0, 0, 4, 16,
        {CinepakWriter::partialCodebook(false, {{1, red}, {40, red}}), CinepakWriter::partialCodebook(true, {{255, red}}),
         CinepakWriter::vectors({skip, v4, skip, v4}, true)});
    const std::string absolute = CinepakWriter::strip(true, 4, 0, 8, 16, {CinepakWriter::codebook(true, {red}),
                                                                           CinepakWriter::vectorsV1({0, 0, 0, 0})});
    seeds.push_back(withSize(16, 8, CinepakWriter::frame(1, 16, 8, {partial, absolute})));
    return seeds;
}
