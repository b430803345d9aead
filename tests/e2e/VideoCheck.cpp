// kw-video-check PLUGINS_CFG MEDIA_DIR USER_DIR WAV_FILE [--max-seconds N]
// The video player on a real render system: the sample video "intro.avi" (from
// USER_DIR/kartwell/gameshell.pf) plays in real time into "VideoTexture", which
// "Test/VideoTexture" (from MEDIA_DIR, the texture set on its unit "video")
// draws over the whole window, with its
// sound through the audio library into WAV_FILE (OpenAL Soft's wave output).
// Checks that every picture reached the texture as the decoder gave it, the
// power-of-two path too, and that the sound was the video's tone from start to
// end. Then writes the decoder's last picture ("last.ppm") and its first
// ("first.ppm") into the working folder, says "[VideoCheck]: failures N",
// draws, says "showing the last picture", and keeps drawing until SIGTERM (exit 0 when
// nothing failed, else 5).
#include "CheckLog.h"
#include "CheckProgram.h"
#include "CheckScene.h"
#include "formats/TextureLoader.h"
#include "media/SoundSource.h"
#include "media/VideoPlayer.h"
#include "platform/PluginRoot.h"
#include "platform/StopSignal.h"
#include "state/PFLoader.h"
#include "support/WavFile.h"

#include <Ogre.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>

namespace
{
    CheckLog checks("VideoCheck");
    const char* const Video = "intro.avi";
    constexpr double ToneFrequency = 330.0;   // the sample data's intro tone

    void writePpm(const std::string& path, const std::vector<unsigned char>& rgb, unsigned int width,
                  unsigned int height)
    {
        std::ofstream out(path, std::ios::binary);
        out << "P6\n" << width << " " << height << "\n255\n";
        out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    }

    // The texture's pixels as RGB bytes, rows from the top.
    std::vector<unsigned char> readBack(const Ogre::TexturePtr& texture)
    {
        Ogre::Image image;
        texture->convertToImage(image);
        std::vector<unsigned char> rgb(image.getWidth() * image.getHeight() * 3);
        Ogre::PixelBox target(image.getWidth(), image.getHeight(), 1, Ogre::PF_BYTE_RGB, rgb.data());
        Ogre::PixelUtil::bulkPixelConversion(image.getPixelBox(), target);
        return rgb;
    }

    int largestDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
    {
        if(a.size() != b.size())
            return 256;
        int largest = 0;
        for(size_t i = 0; i < a.size(); ++i)
            largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
        return largest;
    }

    Ogre::TexturePtr makeTexture(const std::string& name, unsigned int width, unsigned int height)
    {
        return TextureLoader().generate(name, width, height, Ogre::ColourValue::Black, "tempRes", Ogre::PF_BYTE_RGB);
    }

    // Plays the whole video in real time, checking each picture the texture
    // received; returns when its pictures and its sound are over.
    bool play(Ogre::Root& root, Ogre::RenderWindow* window, const PFLoader& gameshell, const Ogre::TexturePtr& texture,
              double maxSeconds)
    {
        VideoPlayer player;
        player.init(gameshell, "data/gameshell", Video, "VideoTexture");
        checks.check(player.isInitialised(), std::string("the player opens ") + Video);
        if(!player.isInitialised())
            return true;
        const CinepackDecode& decoder = *player.getDecoder();
        player.start(1.0f);

        size_t checked = 0, matching = 0, framesWithPicturesLeft = 0;
        std::vector<unsigned char> expected(texture->getWidth() * texture->getHeight() * 3);
        const auto start = std::chrono::steady_clock::now();
        auto last = start;
        double picturesSeconds = 0.0;
        while(!platform::isStopRequested())
        {
            const auto now = std::chrono::steady_clock::now();
            if(!player.isFinished())
            {
                ++framesWithPicturesLeft;
                picturesSeconds = std::chrono::duration<double>(now - start).count();
            }
            Ogre::FrameEvent event;
            event.timeSinceLastEvent = event.timeSinceLastFrame = std::chrono::duration<float>(now - last).count();
            last = now;
            const size_t before = decoder.getNextVideoFrame();
            player.frameStarted(event);
            if(decoder.getNextVideoFrame() != before)
            {
                // What the engine made of the picture is what the texture holds.
                Ogre::Image::scale(Ogre::PixelBox(decoder.getWidth(), decoder.getHeight(), 1, Ogre::PF_BYTE_RGB,
                                                  const_cast<unsigned char*>(decoder.getPicture().data())),
                                   Ogre::PixelBox(texture->getWidth(), texture->getHeight(), 1, Ogre::PF_BYTE_RGB,
                                                  expected.data()),
                                   Ogre::Image::FILTER_BILINEAR);
                ++checked;
                matching += largestDifference(readBack(texture), expected) <= 1;
            }
            const bool soundOver = !player.getSound() || player.getSound()->getSourceState() == 0;
            if(player.isFinished() && soundOver &&
               decoder.getNextAudioFrame() == decoder.getAudioFrames().size())
                break;
            if(!CheckScene::renderFrame(root, window))
                return false;
            if(std::chrono::duration<double>(now - start).count() > maxSeconds)
                return false;
        }
        checks.check(checked == decoder.getVideoFrames().size() && matching == checked,
                     std::to_string(matching) + " of " + std::to_string(decoder.getVideoFrames().size()) +
                         " pictures reached the texture as decoded");
        // Never faster than 15 a second; slower only when the machine drew fewer
        // frames than that, each of them with a picture (one a frame at most).
        checks.check(picturesSeconds > 1.8 && (picturesSeconds < 10.0 || framesWithPicturesLeft <= checked + 2),
                     "30 pictures at 15 a second took " + std::to_string(picturesSeconds) + " s over " +
                         std::to_string(framesWithPicturesLeft) + " frames");
        checks.check(decoder.getNextAudioFrame() == decoder.getAudioFrames().size(), "every sound chunk was played");
        writePpm("last.ppm", decoder.getPicture(), decoder.getWidth(), decoder.getHeight());
        // The player (and with it the last sound) goes here: the audio device
        // closes and the wave output finishes its file.
        return true;
    }

    // Without non-power-of-two textures the picture is scaled to 512 x 512 first.
    void checkPowerOf2Path(const PFLoader& gameshell)
    {
        CinepackDecode decoder;
        decoder.init(gameshell.getFile("data/gameshell", Video), gameshell.getFileSize("data/gameshell", Video));
        decoder.decodeVideoFrame();
        writePpm("first.ppm", decoder.getPicture(), decoder.getWidth(), decoder.getHeight());
        Ogre::TexturePtr square = makeTexture("VideoTexturePowerOf2", VideoPlayer::PowerOf2Side, VideoPlayer::PowerOf2Side);
        std::vector<unsigned char> scaled;
        VideoPlayer::uploadPicture(square, decoder.getPicture(), decoder.getWidth(), decoder.getHeight(), false, scaled);
        checks.check(largestDifference(readBack(square), scaled) <= 1, "the power-of-two path writes the picture scaled to 512 x 512");
    }

    void listen(const std::string& wavFile)
    {
        WavFile wav;
        std::string error;
        checks.check(wav.read(wavFile, error), "the wave output can be read back " + error);
        // Each chunk a sound of its own: the next starts a frame after the last ended.
        const auto spans = wav.loudSpans(0.01, 0.01, 0.02);
        for(const auto& span : spans)
            checks.say("sound from " + std::to_string(span.from) + " to " + std::to_string(span.to) + " s, pitch " +
                       std::to_string(wav.zeroCrossingFrequency(span.from, span.to - span.from)) + " Hz");
        checks.check(!spans.empty(), "the video was heard");
        if(spans.empty())
            return;
        const double length = spans.back().to - spans.front().from;
        checks.check(length > 1.6 && length < 3.0, "the sound lasted " + std::to_string(length) + " s");
        // Within the first chunk of a sound: a chunk lasts half a second, and the
        // pauses between chunks would count as time without a wave.
        const double pitch = wav.zeroCrossingFrequency(spans.front().from + 0.1, 0.3);
        checks.check(std::fabs(pitch - ToneFrequency) < ToneFrequency * 0.04, "the video's tone (" + std::to_string(pitch) + " Hz)");
    }

    int run(const std::string& pluginsFile, const std::string& mediaDir, const std::string& userDir,
            const std::string& wavFile, double maxSeconds)
    {
        auto root = std::make_unique<platform::PluginRoot>(pluginsFile, "", "Ogre.log");
        Ogre::RenderWindow* window = CheckScene::openWindow(*root, "Kartwell Vavura video check");
        if(!window)
            return 2;
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.addResourceLocation(mediaDir, "FileSystem", "General");
        groups.initialiseResourceGroup("General");
        // As the menus make it: in the global pool, so that the material of
        // "General" finds the texture.
        groups.createResourceGroup("tempRes", true);

        const bool nonPowerOf2 = TextureLoader::nonPowerOf2Supported();
        checks.say(std::string("non-power-of-two textures: ") + (nonPowerOf2 ? "yes" : "no"));
        Ogre::TexturePtr texture = makeTexture("VideoTexture", nonPowerOf2 ? 640 : 512, nonPowerOf2 ? 480 : 512);
        checks.check(static_cast<bool>(texture), "the video texture is made");
        Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName("Test/VideoTexture", "General");
        checks.check(material && material->getTechnique(0)->getPass(0)->getTextureUnitState("video"),
                     "Test/VideoTexture has its unit \"video\"");
        if(material && texture)
            material->getTechnique(0)->getPass(0)->getTextureUnitState("video")->setTexture(texture);

        Ogre::SceneManager* scene = CheckScene::makeScene(*root, window, Ogre::ColourValue(0.0f, 0.6f, 0.0f));
        CheckScene::addFullScreenQuad(scene, "VideoQuad", "Test/VideoTexture", "General");

        PFLoader gameshell;
        checks.check(gameshell.init("gameshell.pf", userDir), "the sample gameshell.pf opens");
        if(!texture || !play(*root, window, gameshell, texture, maxSeconds))
            return 3;
        checkPowerOf2Path(gameshell);
        listen(wavFile);
        checks.finish();
        // Said once a frame with the last picture has reached the window.
        bool said = false;
        while(!platform::isStopRequested())
        {
            if(!CheckScene::renderFrame(*root, window))
                return 4;
            if(!said)
                checks.say("showing the last picture");
            said = true;
        }
        return checks.getFailures() == 0 ? 0 : 5;
    }
}

int main(int argc, char** argv)
{
    return runCheckProgram(argc, argv, "kw-video-check PLUGINS_CFG MEDIA_DIR USER_DIR WAV_FILE [--max-seconds N]", 4,
                           [](const std::vector<std::string>& a, double maxSeconds) {
                               return run(a[0], a[1], a[2], a[3], maxSeconds);
                           });
}
