// A whole video file: the AVI walk, then every frame and sound chunk it listed,
// read back as the decoder would.
#include "FuzzTarget.h"

#include "media/AVIReadContainer.h"
#include "state/FileView.h"
#include "writers/ADPCMWriter.h"
#include "writers/AVIWriter.h"
#include "writers/CinepakWriter.h"

#include <ostream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kwFuzzQuietEngine();
    // A stream with no buffer swallows everything written to it, so the container's diagnostics
    // produce no output.
    std::ostream quiet(nullptr);
    AVIReadContainer container;
    container.setDiagnostics(quiet, quiet);
    container.initStream(FileView(std::string(reinterpret_cast<const char*>(data), size), "fuzz.avi").createStream());
    AVIReadContainer::FrameList video, audio;
    // The walk fills both lists; every entry of either is then read into one reused buffer.
    container.parseRiff(video, audio);
    size_t sum = 0;
    std::vector<unsigned char> bytes;
    for(const auto* list : {&video, &audio})
        for(const auto& entry : *list)
        {
            container.readFrame(entry, bytes);
            sum += bytes.size();
        }
    // The return value depends on every byte count read.
    return sum == 0xFFFFFFFF ? 1 : 0;
}

std::vector<std::string> kwFuzzSeeds()
{
    AVIWriter::Movie movie;
    movie.width = 12;
    movie.height = 8;
    CinepakWriter::Encoder encoder(12, 8);
    // A 12 x 8 picture, three bytes per pixel, all 90; the first frame is a key frame, the second
    // a change of one byte, the third an empty frame.
    std::vector<uint8_t> picture(12 * 8 * 3, 90);
    movie.videoFrames.push_back(encoder.encode(picture, true));
    picture[0] = 200;
    movie.videoFrames.push_back(encoder.encode(picture, false));
    movie.videoFrames.push_back("");
    movie.blockAlign = 64;
    movie.audioChunks = ADPCMWriter::encode(ADPCMWriter::tone(500.0f, 0.01f, 22050, 1), 1, 64);

    // Besides the default layout: the newer audio header, info and junk chunks, an extended part
    // from frame 1, and an index outside the movie list with a second Cinepak stream.
    AVIWriter::Layout today, both, avix, odd;
    today.olderAudioHeader = false;
    both.info = both.junk = true;
    avix.avixFrom = 1;
    odd.indexOutsideMovi = odd.secondCinepakStream = true;
    return {AVIWriter::build(movie), AVIWriter::build(movie, today), AVIWriter::build(movie, both),
            AVIWriter::build(movie, avix), AVIWriter::build(movie, odd)};
}
