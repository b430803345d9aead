/*
 * Turns made-up tones into Ogg Vorbis files. makeTune() builds a mono float melody, and
 * writeFile() encodes such samples with libvorbis and packs them into Ogg pages on disk.
 * writeFile() keeps the library's order of calls: set up the encoder, put the three header packets
 * on their own pages, feed the audio in chunks, mark the end with a zero-length write, then drain
 * blocks and packets until the page flagged as end of stream has been written.
 */
#include "OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace OggWriter
{
    std::vector<float> makeTune(unsigned int number, float seconds, int sampleRate)
    {
        static const float scale[] = {261.63f, 293.66f, 329.63f, 392.00f, 440.00f, 523.25f};
        const size_t count = static_cast<size_t>(seconds * static_cast<float>(sampleRate));
        // Each note lasts a quarter second; at 22,050 Hz that is 5,512 samples.
        const size_t noteLength = static_cast<size_t>(sampleRate / 4);
        std::vector<float> samples(count);
        for(size_t i = 0; i < count; ++i)
        {
            const size_t note = i / noteLength;
            // The note index steps through the six-note scale with stride number + 1, starting at
            // entry number. For number 1 the notes are entries 1, 3, 5, 1, …; for number 0 the
            // scale in order.
            const float freq = scale[(note * (number + 1) + number) % 6];
            const float t = static_cast<float>(i) / static_cast<float>(sampleRate);
            // Each note's loudness falls linearly from 1 to nearly 0 over its length, so
            // consecutive notes are heard apart. The factor 0.3 keeps the peak well inside -1..1.
            const float fade = 1.0f - static_cast<float>(i % noteLength) / static_cast<float>(noteLength);
            samples[i] = 0.3f * fade * std::sin(2.0f * 3.14159265f * freq * t);
        }
        return samples;
    }

    bool writeFile(const std::string& path, const std::vector<float>& samples, int sampleRate)
    {
        FILE* out = std::fopen(path.c_str(), "wb");
        if(!out)
            return false;

        vorbis_info info;
        vorbis_info_init(&info);
        // Mono at the given rate, with variable bitrate at quality 0.1. On failure nothing else
        // has been set up yet, so only the info and the file are released.
        if(vorbis_encode_init_vbr(&info, 1, sampleRate, 0.1f) != 0)
        {
            vorbis_info_clear(&info);
            std::fclose(out);
            return false;
        }
        vorbis_comment comment;
        vorbis_comment_init(&comment);
        vorbis_comment_add_tag(&comment, "ENCODER", "kw-sampledata");

        vorbis_dsp_state dsp;
        vorbis_block block;
        vorbis_analysis_init(&dsp, &info);
        vorbis_block_init(&dsp, &block);

        ogg_stream_state stream;
        ogg_stream_init(&stream, 0x4B57);   // any serial number: one stream per file

        bool ok = true;
        auto writePage = [&](const ogg_page& page) {
            ok = ok && std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), out) ==
                           static_cast<size_t>(page.header_len);
            ok = ok && std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), out) ==
                           static_cast<size_t>(page.body_len);
        };

        ogg_packet header, headerComment, headerCode;
        vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
        ogg_stream_packetin(&stream, &header);
        ogg_stream_packetin(&stream, &headerComment);
        ogg_stream_packetin(&stream, &headerCode);
        ogg_page page;
        // Flushing, rather than paging out, forces the header packets onto pages of their own
        // before any audio data.
        while(ogg_stream_flush(&stream, &page) != 0)
            writePage(page);

        const size_t chunk = 1024;
        size_t done = 0;
        bool endOfStream = false;
        while(!endOfStream)
        {
            // n is the number of samples still to feed, at most 1024. done never exceeds the
            // sample count, so the subtraction does not wrap.
            const size_t n = std::min(chunk, samples.size() - done);
            if(n == 0)
            {
                // A zero-length write tells the encoder the input has ended, so that later blocks
                // carry the end-of-stream mark. This branch repeats on each later turn until that
                // page has been written.
                vorbis_analysis_wrote(&dsp, 0);
            }
            else
            {
                // The encoder was set up with one channel, so only buffer[0] is filled.
                float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
                for(size_t i = 0; i < n; ++i)
                    buffer[0][i] = samples[done + i];
                vorbis_analysis_wrote(&dsp, static_cast<int>(n));
                done += n;
            }
            while(vorbis_analysis_blockout(&dsp, &block) == 1)
            {
                // No packet is taken here: with the bitrate manager, packets come out of
                // vorbis_bitrate_flushpacket instead.
                vorbis_analysis(&block, nullptr);
                vorbis_bitrate_addblock(&block);
                ogg_packet packet;
                while(vorbis_bitrate_flushpacket(&dsp, &packet))
                {
                    ogg_stream_packetin(&stream, &packet);
                    // pageout only returns a page once enough data has gathered. The page flagged
                    // as end of stream stops both this loop and the outer one.
                    while(!endOfStream && ogg_stream_pageout(&stream, &page) != 0)
                    {
                        writePage(page);
                        if(ogg_page_eos(&page))
                            endOfStream = true;
                    }
                }
            }
        }

        // The states are released in the reverse order of their setup.
        ogg_stream_clear(&stream);
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
        // fclose is called whether or not a write failed. The result is false if any page write
        // came up short or the close fails.
        return std::fclose(out) == 0 && ok;
    }
}
