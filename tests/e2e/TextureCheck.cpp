// kw-texture-check PLUGINS_CFG SAMPLE_DATA_DIR [--max-seconds N]
// The texture readers on a real render system: ".tex" files in both pixel
// layouts (archive and stream forms, with gamma), pictures loaded, keyed,
// resized and generated, read back from the textures the engine made. Then a
// keyed texture is drawn over a blue screen, so the harness can see that its
// transparent half shows the background. Prints "[TextureCheck]: failures N"
// and keeps drawing until SIGTERM (exit 0 when nothing failed, else 5).
#include "CheckProgram.h"
#include "CheckScene.h"
#include "formats/TEXLoader.h"
#include "formats/TextureLoader.h"
#include "platform/PluginRoot.h"
#include "state/PFLoader.h"
#include "writers/PFWriter.h"
#include "writers/PictureWriter.h"
#include "writers/TEXWriter.h"

#include <Ogre.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace
{
    // Shared by every check function here; its failure count is what run prints and what
    // renderUntilStopped is given.
    CheckLog checks("TextureCheck");

    // All four channels must match, alpha included. The default 0.02 is about 5 of 255 byte steps.
    bool near(const Ogre::ColourValue& a, const Ogre::ColourValue& b, float tolerance = 0.02f)
    {
        return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
               std::fabs(a.b - b.b) <= tolerance && std::fabs(a.a - b.a) <= tolerance;
    }

    // Each call reads the texture's contents again into a new image, so calling it twice on one
    // texture reads twice.
    Ogre::Image readBack(const Ogre::TexturePtr& texture)
    {
        Ogre::Image image;
        texture->convertToImage(image);
        return image;
    }

    // Gives text such as "4x2 " followed by Ogre's name for the pixel format, for the check
    // messages.
    std::string size(const Ogre::TexturePtr& t)
    {
        return std::to_string(t->getWidth()) + "x" + std::to_string(t->getHeight()) + " " +
               Ogre::PixelUtil::getFormatName(t->getFormat());
    }

    // The archive of made-up pictures this check reads, written where the
    // directory route of PFLoader finds it.
    void writeArchive()
    {
        // The archive is built in memory, one file at a time, and written out whole at the end.
        PFWriter archive;
        // Each pixel is given as a 32-bit value with alpha in the top byte. In this 4 x 2 picture,
        // columns 0 and 1 are 0x404040 grey and columns 2 and 3 are white, which the readbacks at
        // (0,0) and (3,0) or (3,1) test.
        archive.addFile("tex", "grey16.tex", TEXWriter::paint16(4, 2, [](uint32_t x, uint32_t) {
            return x < 2 ? 0xFF404040u : 0xFFFFFFFFu;
        }));
        // In 0x80402010 the alpha is 0x80 and red, green and blue are 0x40, 0x20 and 0x10, which
        // is exactly the colour the stream check expects.
        archive.addFile("tex", "colours32.tex", TEXWriter::build32(2, 1, {0x80402010u, 0xFF00FF00u}));
        // The width 100 is not a power of two, so checkPictures expects 128 on a render system
        // without non-power-of-two textures.
        archive.addFile("pics", "pic.bmp", PictureWriter::bmp24(100, 60, [](uint32_t x, uint32_t) {
            return x < 50 ? 0xFFFF0000u : 0xFF0000FFu;
        }));
        // The left half 0x101010 is about 0.063 per channel, which is within the 0.2 keying
        // tolerance of black. The right half 0xFF8000 reads back as (1, 0.5, 0, 1). The extension
        // is upper case.
        archive.addFile("pics", "key.BMP", PictureWriter::bmp24(100, 60, [](uint32_t x, uint32_t) {
            return x < 50 ? 0xFF101010u : 0xFFFF8000u;
        }));
        // The data begins with the bitmap signature and then stops, so loading it must fail
        // without throwing.
        archive.addFile("pics", "bad.bmp", "BM but nothing more");
        // writeArchive runs before pf.init in run, so the file exists when it is opened.
        std::filesystem::create_directories("kartwell");
        std::ofstream("kartwell/check.pf", std::ios::binary) << archive.build();
    }

    void checkTexFiles(const PFLoader& pf, const PFLoader& sample)
    {
        const TEXLoader tex;
        // A gamma of 1.0 leaves the stored pixels unchanged; the last argument is the gamma.
        Ogre::TexturePtr grey = tex.load(pf, "tex", "grey16.tex", "OriginalGrey", "tempRes", 1.0f);
        checks.check(grey && grey->getWidth() == 4 && grey->getHeight() == 2, "16-bit .tex from the archive: " + (grey ? size(grey) : "none"));
        if(grey)
        {
            const Ogre::Image image = readBack(grey);
            // 0x40 / 255 is about 0.251; this pixel is allowed 0.04 instead of the default 0.02.
            checks.check(near(image.getColourAt(0, 0, 0), Ogre::ColourValue(0x40 / 255.0f, 0x40 / 255.0f, 0x40 / 255.0f), 0.04f) &&
                             near(image.getColourAt(3, 1, 0), Ogre::ColourValue::White),
                         "16-bit pixels as stored");
        }

        // The player's gamma: 2 lifts 0x40 to the square root of 64 / 255.
        Ogre::TexturePtr lifted = tex.load(pf, "tex", "grey16.tex", "OriginalGreyGamma", "tempRes", 2.0f);
        // sqrt(0.251) is about 0.501, and white stays 1.0 under any power. The check runs only
        // when the load succeeded; a failed load adds no failure.
        if(lifted)
            checks.check(std::fabs(readBack(lifted).getColourAt(0, 0, 0).r - std::sqrt(0x40 / 255.0f)) <= 0.04f &&
                             near(readBack(lifted).getColourAt(3, 0, 0), Ogre::ColourValue::White),
                         "gamma 2 on 16-bit pixels, white stays white");

        // The stream form reads from the archive stream's position, no further.
        Ogre::TexturePtr colours = tex.load(pf.getFile("tex", "colours32.tex"), "OriginalColours", "tempRes", 1.0f);
        // Only the width and the presence of an alpha channel in the format are checked here, not
        // the height.
        checks.check(colours && colours->getWidth() == 2 && Ogre::PixelUtil::hasAlpha(colours->getFormat()),
                     "32-bit .tex from an archive stream: " + (colours ? size(colours) : "none"));
        if(colours)
            checks.check(near(readBack(colours).getColourAt(0, 0, 0),
                              Ogre::ColourValue(0x40 / 255.0f, 0x20 / 255.0f, 0x10 / 255.0f, 0x80 / 255.0f)),
                         "32-bit pixels keep their alpha");
        // The check expects a null texture pointer for a missing file, not an exception.
        checks.check(!tex.load(pf, "tex", "missing.tex", "OriginalMissing", "tempRes", 1.0f), "a missing .tex gives none");

        // Both sample textures are checked by width only.
        Ogre::TexturePtr arrow = tex.load(sample, "data/misc", "arrow_m_3.tex", "OriginalArrow", "tempRes", 1.0f);
        checks.check(arrow && arrow->getWidth() == 32, "the sample arrow skin: " + (arrow ? size(arrow) : "none"));
        // This one is loaded with a gamma of 1.3.
        Ogre::TexturePtr road = tex.load(sample, "data/tracks/desert/textures", "road_m_1.tex", "road.tex", "tempRes", 1.3f);
        checks.check(road && road->getWidth() == 32, "the sample road texture: " + (road ? size(road) : "none"));
    }

    void checkPictures(const PFLoader& pf)
    {
        const TextureLoader pictures;
        checks.say(std::string("non-power-of-two textures: ") + (TextureLoader::nonPowerOf2Supported() ? "yes" : "no"));
        Ogre::TexturePtr pic = pictures.load(pf, "pics", "pic.bmp", "OriginalPic", "tempRes", 1.0f);
        // With non-power-of-two support the width stays 100; without it the expected width is the
        // next power of two, 128.
        const unsigned int width = TextureLoader::nonPowerOf2Supported() ? 100 : 128;
        checks.check(pic && pic->getWidth() == width, "a bitmap as a texture: " + (pic ? size(pic) : "none"));
        // Pixel (0,0) lies in the red left half.
        if(pic)
            checks.check(near(readBack(pic).getColourAt(0, 0, 0), Ogre::ColourValue::Red), "the bitmap's colours");

        // Compared with the next load, the two boolean arguments differ, and only this texture is
        // expected to come out 64 x 64.
        Ogre::TexturePtr keyed = pictures.loadChroma(pf, "pics", "key.BMP", "OriginalKeyed", "tempRes",
                                                     Ogre::ColourValue::Black, 0.2f, true, 64, true);
        // The 100 x 60 picture is expected to become square.
        checks.check(keyed && keyed->getWidth() == 64 && keyed->getHeight() == 64, "keyed and resized to 64: " + (keyed ? size(keyed) : "none"));
        if(keyed)
        {
            const Ogre::Image image = readBack(keyed);
            // Column 2 of 64 falls in the keyed left half and column 61 in the orange right half;
            // row 30 is mid-height.
            checks.check(near(image.getColourAt(2, 30, 0), Ogre::ColourValue(0, 0, 0, 0)) &&
                             near(image.getColourAt(61, 30, 0), Ogre::ColourValue(1, 0.5f, 0, 1)),
                         "keyed pixels transparent black, the others opaque");
        }
        // Its width should match the plain bitmap's: 100, or 128 without non-power-of-two support.
        Ogre::TexturePtr unresized = pictures.loadChroma(pf, "pics", "key.BMP", "OriginalKeyedFull", "tempRes",
                                                         Ogre::ColourValue::Black, 0.2f, false, 64, false);
        checks.check(unresized && unresized->getWidth() == width, "keyed without resizing keeps its size");

        // Pixel (15,7) is the far corner, so the colour must fill the whole 16 x 8 area.
        Ogre::TexturePtr red = pictures.generate("OriginalRed", 16, 8, Ogre::ColourValue::Red, "tempRes", Ogre::PF_A8R8G8B8);
        checks.check(red && red->getWidth() == 16 && red->getHeight() == 8 && near(readBack(red).getColourAt(15, 7, 0), Ogre::ColourValue::Red),
                     "a generated texture");

        // The file exists as "pic.bmp"; the name "pic" has no extension.
        checks.check(!pictures.load(pf, "pics", "pic", "OriginalNoDot", "tempRes", 1.0f), "a name without a dot gives none");
        checks.check(!pictures.load(pf, "pics", "bad.bmp", "OriginalBad", "tempRes", 1.0f), "a damaged bitmap gives none, no exception");
    }

    void showKeyed(Ogre::SceneManager* scene)
    {
        // The material goes in "tempRes", the same group the keyed texture was loaded into.
        Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create("TextureCheck/Keyed", "tempRes");
        Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
        pass->setLightingEnabled(false);
        // With no culling the quad is drawn whichever way its winding faces.
        pass->setCullingMode(Ogre::CULL_NONE);
        // Alpha blending lets the keyed, transparent left half show the blue background, which is
        // what the harness looks for.
        pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
        pass->setDepthWriteEnabled(false);
        // This is the texture name given to loadChroma in checkPictures, so showKeyed must run
        // after it.
        pass->createTextureUnitState("OriginalKeyed");
        CheckScene::addFullScreenQuad(scene, "KeyedQuad", "TextureCheck/Keyed", "tempRes");
    }

    int run(const std::string& pluginsFile, const std::string& sampleDir, double maxSeconds)
    {
        auto root = std::make_unique<platform::PluginRoot>(pluginsFile, "", "Ogre.log");
        Ogre::RenderWindow* window = CheckScene::openWindow(*root, "Kartwell Vavura texture check");
        // Without a window no check runs and the exit code is 2.
        if(!window)
            return 2;
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        // The group must exist before any loader puts textures into it.
        groups.createResourceGroup("tempRes");
        groups.addResourceLocation(sampleDir, "FileSystem", "PF");

        writeArchive();
        PFLoader pf, sample;
        // A failed open counts as a failure, but the checks after it still run.
        checks.check(pf.init("check.pf", std::filesystem::current_path().string()), "the check's archive opens");
        checks.check(sample.init("data.pf", ""), "the sample data.pf opens");
        checkTexFiles(pf, sample);
        checkPictures(pf);

        // The dark blue background is what the keyed half should show.
        Ogre::SceneManager* scene = CheckScene::makeScene(*root, window, Ogre::ColourValue(0.0f, 0.0f, 0.6f));
        // Skipped when the keyed load failed, so the material never names a texture that does not
        // exist.
        if(Ogre::TextureManager::getSingleton().resourceExists("OriginalKeyed", "tempRes"))
            showKeyed(scene);
        // The count is printed before drawing starts, so the harness can read the result while the
        // window stays open.
        checks.say("failures " + std::to_string(checks.getFailures()));

        return renderUntilStopped(*root, window, maxSeconds, checks);
    }
}

int main(int argc, char** argv)
{
    // The 2 matches the two positional arguments the lambda reads, a[0] and a[1].
    return runCheckProgram(argc, argv, "kw-texture-check PLUGINS_CFG SAMPLE_DATA_DIR [--max-seconds N]", 2,
                           [](const std::vector<std::string>& a, double maxSeconds) { return run(a[0], a[1], maxSeconds); });
}
