// kwdata avi: a video as the game's reader and decoders see it. Prints the
// streams and frame lists as JSON; --frames writes every decoded picture as a
// binary PPM, --audio the decoded sound as a 16-bit PCM WAV file. The reader's
// own diagnostics go to standard error, so the JSON stays whole.
#include "KwData.h"

#include "media/CinepackDecode.h"
#include "state/PFLoader.h"

#include <OgreDataStream.h>
#include <OgreResourceGroupManager.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace
{
    // Opens a video, either as a plain file or as an entry of gameshell.pf, and hands its stream
    // to a CinepackDecode that reads the container and decodes from it. runAvi parses the options,
    // fills a Source, initialises the decoder, prints describe's JSON, and only then checks
    // whether the decoder accepted the file. If it did, writeFrames and then writeAudio pull
    // pictures and sound through the same decoder, each advancing its own position. For a plain
    // file the size stays 0, while for an archive entry it is the archive's recorded size.
    struct Source
    {
        Ogre::DataStreamPtr stream;
        uint64_t size = 0;
        std::string name;
    };

    bool openFile(const std::string& path, Source& source)
    {
        // The stream is created with new because the FileStreamDataStream below is given it with
        // its free-on-close flag set. If opening fails, no wrapper owns it yet, so it is deleted
        // here.
        auto file = new std::ifstream(path, std::ios::binary);
        if(!*file)
        {
            delete file;
            std::cerr << "kwdata: cannot read " << path << "\n";
            return false;
        }
        source.stream = std::make_shared<Ogre::FileStreamDataStream>(path, file, true);
        source.name = path;
        return true;
    }

    // A video of "gameshell.pf" in the data folder, where the menus look for it.
    bool openGameshell(const std::string& dataDir, const std::string& name, PFLoader& archive, Source& source)
    {
        KwData::startEngine();
        // The data folder must be registered as a file system location in group PF before
        // archive.init looks for gameshell.pf.
        Ogre::ResourceGroupManager::getSingleton().addResourceLocation(dataDir, "FileSystem", "PF");
        if(!archive.init("gameshell.pf", ""))
        {
            std::cerr << "kwdata: cannot read gameshell.pf in " << dataDir << "\n";
            return false;
        }
        source.stream = archive.getFile("data/gameshell", name);
        source.size = archive.getFileSize("data/gameshell", name);
        source.name = name;
        // Both a stream and a nonzero size are required, so an entry that is missing or empty
        // fails here.
        if(source.stream && source.size > 0)
            return true;
        std::cerr << "kwdata: no file " << name << " in data/gameshell of gameshell.pf\n";
        return false;
    }

    nlohmann::json frameList(const AVIReadContainer::FrameList& frames)
    {
        nlohmann::json list = nlohmann::json::array();
        // Each entry is an offset and size pair, written as one object per frame in the decoder's
        // list order.
        for(const auto& [offset, size] : frames)
            list.push_back({{"offset", offset}, {"size", size}});
        return list;
    }

    nlohmann::json describe(const CinepackDecode& decoder, const Source& source)
    {
        const AVIReadContainer& avi = *decoder.getContainer();
        nlohmann::json streams = nlohmann::json::array();
        for(const AVIReadContainer::StreamInfo& s : avi.getStreams())
            streams.push_back({{"type", fourccToString(s.type)}, {"handler", fourccToString(s.handler)},
                               {"scale", s.scale}, {"rate", s.rate}, {"length", s.length},
                               {"sampleSize", s.sampleSize}, {"headerSize", s.headerSize}});
        const AVIReadContainer::AudioFormat& format = avi.getAudioFormat();
        // The usable flag is reported even when false, because runAvi prints this before it
        // rejects the file.
        return {{"file", source.name},
                {"usable", decoder.isValid()},
                {"width", avi.getWidth()},
                {"height", avi.getHeight()},
                {"framesPerSecond", avi.getFramesPerSecond()},
                {"hasIndex", avi.hasIndex()},
                {"streams", streams},
                {"video", {{"chunkId", fourccToString(avi.getVideoChunkId())}, {"frames", frameList(decoder.getVideoFrames())}}},
                {"audio",
                 {{"formatTag", format.formatTag},
                  {"adpcm", avi.isAudioADPCM()},
                  {"channels", format.channels},
                  {"samplesPerSec", format.samplesPerSec},
                  {"avgBytesPerSec", format.avgBytesPerSec},
                  {"blockAlign", format.blockAlign},
                  {"bitsPerSample", format.bitsPerSample},
                  {"samplesPerBlock", format.samplesPerBlock},
                  {"blockSize", avi.getAudioBlockSize()},
                  {"chunks", frameList(decoder.getAudioFrames())}}}};
    }

    bool writeFrames(CinepackDecode& decoder, const std::string& folder)
    {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        // A P6 reader expects width x height x 3 bytes after this header, and they are copied from
        // getPicture unchanged.
        const std::string header = "P6\n" + std::to_string(decoder.getWidth()) + " " +
                                   std::to_string(decoder.getHeight()) + "\n255\n";
        // The loop stops at the first false from decodeVideoFrame. The %04u format sets only a
        // minimum width, so frame 7 is frame_0007.ppm and frame 12345 gets five digits.
        for(unsigned int n = 0; decoder.decodeVideoFrame(); ++n)
        {
            char name[32];
            std::snprintf(name, sizeof name, "frame_%04u.ppm", n);
            std::ofstream out(std::filesystem::path(folder) / name, std::ios::binary);
            out << header;
            out.write(reinterpret_cast<const char*>(decoder.getPicture().data()),
                      static_cast<std::streamsize>(decoder.getPicture().size()));
            // The first failed write ends the export, and frames already written stay on disk.
            if(!out)
            {
                std::cerr << "kwdata: cannot write " << folder << "/" << name << "\n";
                return false;
            }
        }
        return true;
    }

    // Writes the low bytes least significant first. For example, value 0x1234 with bytes 2 appends
    // 0x34 and then 0x12.
    void putLE(std::string& out, uint32_t value, int bytes)
    {
        for(int i = 0; i < bytes; ++i)
            out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
    }

    bool writeAudio(CinepackDecode& decoder, const std::string& path)
    {
        std::string data;
        size_t refused = 0;
        // The loop ends only if decodeAudioFrame moves getNextAudioFrame forward each call,
        // including on a refused chunk that is skipped by continue.
        while(decoder.getNextAudioFrame() < decoder.getAudioFrames().size())
        {
            if(!decoder.decodeAudioFrame())
            {
                ++refused;
                continue;
            }
            for(short sample : decoder.getAudioSamples())
                putLE(data, static_cast<uint16_t>(sample), 2);
        }
        if(refused > 0)
            std::cerr << "kwdata: " << refused << " sound chunks could not be decoded\n";
        const uint32_t channels = decoder.getAudioChannels(), rate = decoder.getAudioSamplesPerSec();
        std::string wav = "RIFF";
        // 36 covers "WAVE" (4), the fmt chunk with its header (8 + 16) and the data chunk header
        // (8). For 1000 bytes of samples this field is 1036.
        putLE(wav, static_cast<uint32_t>(36 + data.size()), 4);
        wav += "WAVEfmt ";
        putLE(wav, 16, 4);
        // Format 1 is plain PCM. Byte rate and block align assume 16-bit samples: 22050 Hz stereo
        // gives 88200 bytes per second and blocks of 4 bytes.
        putLE(wav, 1, 2);
        putLE(wav, channels, 2);
        putLE(wav, rate, 4);
        putLE(wav, rate * channels * 2, 4);
        putLE(wav, channels * 2, 2);
        putLE(wav, 16, 2);
        wav += "data";
        putLE(wav, static_cast<uint32_t>(data.size()), 4);
        std::ofstream out(path, std::ios::binary);
        out << wav << data;
        if(!out)
            std::cerr << "kwdata: cannot write " << path << "\n";
        // Refused chunks only produce a warning. The result reflects the file write alone.
        return static_cast<bool>(out);
    }
}

namespace KwData
{
    int runAvi(const Args& args)
    {
        Args files;
        std::string framesDir, audioFile;
        for(size_t i = 0; i < args.size(); ++i)
        {
            // If --frames or --audio is the last argument, neither value branch matches, so it is
            // reported as an unknown option.
            if(args[i] == "--frames" && i + 1 < args.size())
                framesDir = args[++i];
            else if(args[i] == "--audio" && i + 1 < args.size())
                audioFile = args[++i];
            else if(args[i].rfind("--", 0) == 0)
                return usage("unknown option " + args[i]);
            else
                files.push_back(args[i]);
        }
        // One name is a video path, and two names are a data folder and an entry of gameshell.pf.
        if(files.size() != 1 && files.size() != 2)
            return usage("avi needs: FILE, or DATA_DIR NAME (a video of gameshell.pf)");

        startEngine();
        PFLoader archive;
        Source source;
        if(files.size() == 1 ? !openFile(files[0], source) : !openGameshell(files[0], files[1], archive, source))
            return 1;
        CinepackDecode decoder;
        decoder.setDiagnostics(std::cerr, std::cerr);
        decoder.init(source.stream, source.size);
        // A file the decoder rejects is still described here, and runAvi then exits with 1.
        std::cout << describe(decoder, source).dump(2) << "\n";
        if(!decoder.isValid())
        {
            std::cerr << "kwdata: " << source.name << " is not a video the game can play\n";
            return 1;
        }
        bool ok = true;
        if(!framesDir.empty())
            ok = writeFrames(decoder, framesDir) && ok;
        if(!audioFile.empty())
            ok = writeAudio(decoder, audioFile) && ok;
        return ok ? 0 : 1;
    }
}
