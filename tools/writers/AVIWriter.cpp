/*
 * Assembles an AVI from already encoded Cinepak frames and ADPCM chunks. Each RIFF list holds an
 * hdrl list (avih, a video strl, an audio strl and an optional second video strl), optional INFO
 * and JUNK chunks, a movi list, and optionally idx1. In the movi list, each frame is followed by
 * the audio chunk of the same number. Layout switches these parts on and off, and build splits the
 * file into AVI and AVIX lists when avixFrom falls inside the movie.
 */
#include "writers/AVIWriter.h"

#include "writers/ADPCMWriter.h"
#include "writers/BinaryWriter.h"

#include <algorithm>

namespace
{
    std::string chunk(const char* id, const std::string& data)
    {
        BinaryWriter out;
        // The size field counts only the data; an odd size gets one pad byte, so every chunk has
        // even length. id must supply four characters.
        out.bytes(std::string(id, 4)).u32(static_cast<uint32_t>(data.size())).bytes(data);
        if(data.size() % 2)
            out.u8(0);
        return out.str();
    }

    std::string list(const char* riff, const char* type, const std::string& content)
    {
        BinaryWriter out;
        // The size covers the 4-byte type plus the content, which stays even because it is built
        // from padded chunks.
        out.bytes(std::string(riff, 4)).u32(static_cast<uint32_t>(content.size() + 4)).bytes(std::string(type, 4));
        return out.str() + content;
    }

    size_t largestChunk(const AVIWriter::Movie& movie)
    {
        size_t largest = 0;
        for(const std::string& f : movie.videoFrames)
            largest = std::max(largest, f.size());
        for(const std::string& a : movie.audioChunks)
            largest = std::max(largest, a.size());
        return largest;
    }

    uint32_t avgBytesPerSec(const AVIWriter::Movie& movie)
    {
        const unsigned int perBlock = ADPCMWriter::samplesPerBlock(movie.blockAlign, movie.channels);
        // Byte rate from whole blocks: 22050 Hz mono with 512-byte blocks (1012 samples) gives
        // 22050 * 512 / 1012 = 11155.
        return perBlock == 0 ? 0 : static_cast<uint32_t>(uint64_t(movie.sampleRate) * movie.blockAlign / perBlock);
    }

    std::string videoStreamList(const AVIWriter::Movie& movie)
    {
        BinaryWriter strh;
        strh.bytes("vids").bytes("cvid").u32(0).u16(0).u16(0).u32(0);
        strh.u32(movie.scale).u32(movie.rate).u32(0).u32(static_cast<uint32_t>(movie.videoFrames.size()));
        strh.u32(static_cast<uint32_t>(largestChunk(movie))).u32(0xFFFFFFFF).u32(0);
        strh.u16(0).u16(0).u16(static_cast<uint16_t>(movie.width)).u16(static_cast<uint16_t>(movie.height));
        BinaryWriter strf;
        // A 40-byte bitmap header: one plane, 24 bits, cvid compression, an image size of width *
        // height * 3, and four zero fields.
        strf.u32(40).u32(movie.width).u32(movie.height).u16(1).u16(24).bytes("cvid");
        strf.u32(movie.width * movie.height * 3).u32(0).u32(0).u32(0).u32(0);
        return list("LIST", "strl", chunk("strh", strh.str()) + chunk("strf", strf.str()));
    }

    std::string audioStreamList(const AVIWriter::Movie& movie, const AVIWriter::Layout& layout)
    {
        size_t bytes = 0;
        for(const std::string& a : movie.audioChunks)
            bytes += a.size();
        BinaryWriter strh;
        strh.bytes("auds").u32(layout.audioHandler).u32(0).u16(0).u16(0).u32(0);
        // Scale is blockAlign and rate is the byte rate, so the stream length counts blocks, which
        // is total bytes divided by blockAlign.
        strh.u32(movie.blockAlign).u32(avgBytesPerSec(movie)).u32(0);
        strh.u32(movie.blockAlign ? static_cast<uint32_t>(bytes / movie.blockAlign) : 0);
        strh.u32(static_cast<uint32_t>(largestChunk(movie))).u32(0xFFFFFFFF).u32(movie.blockAlign);
        strh.u16(0).u16(0).u16(0).u16(0);
        // Eight zero bytes grow the 56-byte header to 64.
        if(layout.olderAudioHeader)
            strh.zeros(8);
        BinaryWriter strf;
        strf.u16(movie.formatTag).u16(movie.channels).u32(movie.sampleRate).u32(avgBytesPerSec(movie));
        strf.u16(movie.blockAlign).u16(4).u16(32);
        strf.u16(static_cast<uint16_t>(ADPCMWriter::samplesPerBlock(movie.blockAlign, movie.channels))).u16(7);
        for(int i = 0; i < 7; ++i)
        {
            strf.u16(static_cast<uint16_t>(ADPCMWriter::Coefficient1[i]));
            strf.u16(static_cast<uint16_t>(ADPCMWriter::Coefficient2[i]));
        }
        return list("LIST", "strl", chunk("strh", strh.str()) + chunk("strf", strf.str()));
    }

    std::string headerList(const AVIWriter::Movie& movie, const AVIWriter::Layout& layout)
    {
        const uint32_t streams = layout.secondCinepakStream ? 3 : 2;
        BinaryWriter avih;
        // Microseconds per frame: scale 1 and rate 15 give 66666.
        avih.u32(movie.rate ? static_cast<uint32_t>(uint64_t(movie.scale) * 1000000 / movie.rate) : 0);
        // 0x10 marks an index, and 0x100, always set, marks interleaving.
        avih.u32(0).u32(0).u32((layout.indexFlag ? 0x10u : 0u) | 0x100u);
        avih.u32(static_cast<uint32_t>(movie.videoFrames.size())).u32(0).u32(streams);
        avih.u32(static_cast<uint32_t>(largestChunk(movie))).u32(movie.width).u32(movie.height).zeros(16);
        std::string content = chunk("avih", avih.str()) + videoStreamList(movie) + audioStreamList(movie, layout);
        if(layout.secondCinepakStream)
            content += videoStreamList(movie);
        return list("LIST", "hdrl", content);
    }

    // One RIFF list with the frames [firstFrame, endFrame) and the audio chunks
    // of the same numbers, interleaved.
    std::string riffList(const AVIWriter::Movie& movie, const AVIWriter::Layout& layout, const char* type,
                         size_t first, size_t end, bool withOutsideEntry)
    {
        std::string movi;
        BinaryWriter index;
        const auto add = [&](const char* id, const std::string& data, bool key) {
            // Offsets count from the movi list's type field, so the first chunk sits at offset 4.
            index.bytes(std::string(id, 4)).u32(key ? 0x10 : 0).u32(static_cast<uint32_t>(movi.size() + 4));
            index.u32(static_cast<uint32_t>(data.size()));
            movi += chunk(id, data);
        };
        for(size_t i = first; i < end; ++i)
        {
            if(i < movie.videoFrames.size())
                add("00dc", movie.videoFrames[i], i >= movie.keyFrames.size() || movie.keyFrames[i]);
            if(withOutsideEntry && i == first)
                index.bytes("00dc").u32(0x10).u32(0x7FFFFF00).u32(16);
            if(i < movie.audioChunks.size())
                add("01wb", movie.audioChunks[i], true);
        }

        std::string between;
        // The text, its explicit NUL and the literal's terminator make 16 bytes, so no pad byte is
        // needed.
        const std::string info = list("LIST", "INFO", chunk("ISFT", std::string("made-up sample\0", 16)));
        const std::string junk = chunk("JUNK", std::string(28, '\0'));
        if(layout.junkBeforeInfo)
            between = (layout.junk ? junk : "") + (layout.info ? info : "");
        else
            between = (layout.info ? info : "") + (layout.junk ? junk : "");

        // The AVIX list also repeats the header, the optional chunks and the index, and index
        // offsets restart in each list.
        std::string content = headerList(movie, layout) + between + list("LIST", "movi", movi);
        if(layout.index)
            content += chunk("idx1", index.str());
        return list("RIFF", type, content);
    }
}

namespace AVIWriter
{
    std::string build(const Movie& movie, const Layout& layout)
    {
        const size_t count = std::max(movie.videoFrames.size(), movie.audioChunks.size());
        // count is the longer of the two chunk sequences. An avixFrom of 0, or one at or past the
        // end, keeps a single AVI list.
        if(layout.avixFrom == 0 || layout.avixFrom >= count)
            return riffList(movie, layout, "AVI ", 0, count, layout.indexOutsideMovi);
        return riffList(movie, layout, "AVI ", 0, layout.avixFrom, layout.indexOutsideMovi) +
               riffList(movie, layout, "AVIX", layout.avixFrom, count, false);
    }
}
