/*
 * Exercises Ogre::MovableText against a font whose three glyphs are set by hand, so every vertex
 * position can be worked out exactly. Each test builds a text through make and reads back what it
 * drew: vertices copies the position and texture buffer (source 0), colours copies the packed
 * colour buffer (source 1), quad picks one glyph's corners out of its six vertices, and
 * queuedCount counts what the text puts into a private render queue. The fixture's constructor
 * sets up the font manager and the font once per process, and every later test reuses them. By
 * default a glyph quad is twice the character height tall and that height times the glyph's aspect
 * wide. The first line is left aligned, starting at x = -1 with its top at y = 1.
 */
#include "app/MovableText.h"

#include "support/DebugScene.h"

#include <OgreCamera.h>
#include <OgreFontManager.h>
#include <OgreHardwareBufferManager.h>
#include <OgreMaterialManager.h>
#include <OgreRenderQueue.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <cmath>
#include <memory>

namespace
{
    // Resource name of the hand-made font; every text in these tests is built with it.
    const char* const FontName = "MovableTextTest/Font";

    // The glyph source of the tests: a font whose glyphs are set by hand, as
    // a font made without a render system can be. "A" is half as wide as tall,
    // "B" square, "0" three quarters; "Z" is missing.
    class HandMadeGlyphs : public Ogre::ManualResourceLoader
    {
    public:
        // Runs when the font is loaded, in place of reading a font file. Each call gives u1, v1,
        // u2, v2 and a texture aspect of 1, so a glyph's aspect is (u2 - u1) / (v2 - v1); for "0"
        // that is 0.375 / 0.5 = 0.75.
        void loadResource(Ogre::Resource* resource) override
        {
            auto* font = static_cast<Ogre::Font*>(resource);
            font->setGlyphTexCoords('A', 0.0f, 0.0f, 0.25f, 0.5f, 1.0f);
            font->setGlyphTexCoords('B', 0.25f, 0.0f, 0.75f, 0.5f, 1.0f);
            font->setGlyphTexCoords('0', 0.5f, 0.5f, 0.875f, 1.0f, 1.0f);
            Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
            // The material is looked up before it is created because the material manager outlives
            // a single load of the font, and a second resource under the same name would collide.
            Ogre::MaterialPtr material = materials.getByName("MovableTextTest/FontMaterial", font->getGroup());
            if(!material)
                material = materials.create("MovableTextTest/FontMaterial", font->getGroup());
            font->_setMaterial(material);
        }
    };

    using Vertex = std::array<float, 5>;   // x, y, z, u, v

    // Records every renderable the text submits to a render queue, and checks that each one comes
    // at priority 100.
    struct Queued : Ogre::RenderQueue::RenderableListener
    {
        std::vector<Ogre::Renderable*> renderables;
        bool renderableQueued(Ogre::Renderable* rend, Ogre::uint8, Ogre::ushort priority, Ogre::Technique**,
                              Ogre::RenderQueue*) override
        {
            EXPECT_EQ(priority, 100);
            renderables.push_back(rend);
            // Returning false keeps the renderable out of the queue; only the count in renderables
            // is used.
            return false;
        }
    };

    class MovableTextTest : public ::testing::Test
    {
    protected:
        MovableTextTest()
        {
            // The manager is made only when none exists yet; being static, it then lives for the
            // rest of the process and serves every later test.
            if(!Ogre::FontManager::getSingletonPtr())
                static Ogre::FontManager fonts;
            // Static as well, since the font keeps a pointer to its loader and may be loaded again
            // after this fixture is gone.
            static HandMadeGlyphs glyphs;
            // Created as a manual resource once per process; later fixtures find it by name.
            if(!Ogre::FontManager::getSingleton().getByName(FontName, Ogre::RGN_DEFAULT))
                Ogre::FontManager::getSingleton().create(FontName, Ogre::RGN_DEFAULT, true, &glyphs);
        }

        static std::unique_ptr<Ogre::MovableText> make(const Ogre::UTFString& caption, float height,
                                                       const std::string& name = "Title")
        {
            // Always white, in the hand-made font; the text's name also names its material, as
            // OwnMaterialCopyAndDrawnOnTop checks.
            return std::make_unique<Ogre::MovableText>(name, caption, FontName, height, Ogre::ColourValue::White);
        }

        // Returns no vertices when the text has no vertex data at all, as for an empty caption.
        // Otherwise it reads all of buffer 0, which must be an unindexed triangle list of 20-byte
        // vertices holding x, y, z, u and v.
        static std::vector<Vertex> vertices(Ogre::MovableText& text)
        {
            Ogre::RenderOperation op;
            text.getRenderOperation(op);
            std::vector<Vertex> out;
            if(!op.vertexData)
                return out;
            EXPECT_EQ(op.operationType, Ogre::RenderOperation::OT_TRIANGLE_LIST);
            EXPECT_FALSE(op.useIndexes);
            Ogre::HardwareVertexBufferSharedPtr buffer = op.vertexData->vertexBufferBinding->getBuffer(0);
            EXPECT_EQ(buffer->getVertexSize(), 20u);
            out.resize(op.vertexData->vertexCount);
            buffer->readData(0, out.size() * sizeof(Vertex), out.data());
            return out;
        }

        // Reads the colour buffer bound at source 1, four bytes per vertex; unlike vertices, it
        // needs vertex data to exist.
        static std::vector<Ogre::uint32> colours(Ogre::MovableText& text)
        {
            Ogre::RenderOperation op;
            text.getRenderOperation(op);
            std::vector<Ogre::uint32> out(op.vertexData->vertexCount);
            op.vertexData->vertexBufferBinding->getBuffer(1)->readData(0, out.size() * 4, out.data());
            return out;
        }

        // Upper-left and lower-right corner of quad q.
        static std::pair<Ogre::Vector2, Ogre::Vector2> quad(const std::vector<Vertex>& v, size_t q)
        {
            // A glyph is six vertices in the order upper-left, lower-left, upper-right,
            // upper-right, lower-left, lower-right, so vertex 6q is its upper-left corner and 6q +
            // 5 its lower-right.
            return {Ogre::Vector2(v[6 * q][0], v[6 * q][1]), Ogre::Vector2(v[6 * q + 5][0], v[6 * q + 5][1])};
        }

        // Lets the text fill a queue of its own, so the count is 1 for a drawn text and 0 when
        // nothing is drawn.
        static size_t queuedCount(Ogre::MovableText& text)
        {
            Queued listener;
            Ogre::RenderQueue queue;
            queue.setRenderableListener(&listener);
            text._updateRenderQueue(&queue);
            return listener.renderables.size();
        }

        // Supplies the scene manager for FacesTheCameraAboveItsNode.
        DebugScene mScene;
    };
}

// Height 2 gives quads 4 tall. "A" is 4 x 0.5 = 2 wide (x from -1 to 1) and "B" is 4 x 1 = 4 wide
// (x from 1 to 5), both running from y = 1 down to -3.
TEST_F(MovableTextTest, OneLineLeftAndCentred)
{
    auto text = make("AB", 2.0f);
    const std::vector<Vertex> left = vertices(*text);
    ASSERT_EQ(left.size(), 12u);
    // Quad "A": 2h x 0.5 wide, 2h tall, hanging from y = 1 at z = -1.
    const std::vector<Vertex> a = {
        Vertex{-1, 1, -1, 0, 0},  Vertex{-1, -3, -1, 0, 0.5f}, Vertex{1, 1, -1, 0.25f, 0},
        Vertex{1, 1, -1, 0.25f, 0}, Vertex{-1, -3, -1, 0, 0.5f}, Vertex{1, -3, -1, 0.25f, 0.5f},
    };
    EXPECT_EQ(std::vector<Vertex>(left.begin(), left.begin() + 6), a);
    EXPECT_EQ(quad(left, 1), std::make_pair(Ogre::Vector2(1, 1), Ogre::Vector2(5, -3)));
    EXPECT_EQ(text->getBoundingBox(), Ogre::AxisAlignedBox(-1, -3, -1, 5, 1, -1));
    // The radius is the distance from the origin to the farthest corner of the box: (5, -3, -1)
    // gives 25 + 9 + 1 = 35.
    EXPECT_FLOAT_EQ(text->getBoundingRadius(), std::sqrt(35.0f));
    EXPECT_EQ(colours(*text), std::vector<Ogre::uint32>(12, 0xFFFFFFFFu));

    // Centred on x = -1: the line is 6 wide.
    text->setTextAlignment(Ogre::MovableText::H_CENTER, Ogre::MovableText::V_BELOW);
    const std::vector<Vertex> centred = vertices(*text);
    // The line spans -1 to 5, so it is 6 wide. Centring it on x = -1 shifts it by -3, so "A" runs
    // from -4 to -2 and "B" from -2 to 2.
    EXPECT_EQ(quad(centred, 0), std::make_pair(Ogre::Vector2(-4, 1), Ogre::Vector2(-2, -3)));
    EXPECT_EQ(quad(centred, 1), std::make_pair(Ogre::Vector2(-2, 1), Ogre::Vector2(2, -3)));
    // Any value but left centres.
    text->setTextAlignment(static_cast<Ogre::MovableText::HorizontalAlignment>(5), Ogre::MovableText::V_BELOW);
    EXPECT_EQ(vertices(*text), centred);
    // A drawn text puts exactly one renderable into the queue.
    EXPECT_EQ(queuedCount(*text), 1u);
}

TEST_F(MovableTextTest, VerticalAlignmentRaisesTheFirstLine)
{
    // Height 5 makes "B" a 10 x 10 quad. Value 1 raises its top by the character height (1 + 5 =
    // 6) and value 2 by half of it (1 + 2.5 = 3.5), while 0 and the unknown value 7 leave it at 1.
    const struct
    {
        int alignment;
        float top;
    } cases[] = {{0, 1.0f}, {1, 6.0f}, {2, 3.5f}, {7, 1.0f}};
    auto text = make("B", 5.0f);
    for(const auto& c : cases)
    {
        text->setTextAlignment(Ogre::MovableText::H_LEFT,
                               static_cast<Ogre::MovableText::VerticalAlignment>(c.alignment));
        const std::vector<Vertex> v = vertices(*text);
        ASSERT_EQ(v.size(), 6u);
        // The left edge stays at x = -1, and the quad stays 10 tall whatever the alignment.
        EXPECT_EQ(quad(v, 0), std::make_pair(Ogre::Vector2(-1, c.top), Ogre::Vector2(9, c.top - 10)))
            << c.alignment;
    }
}

TEST_F(MovableTextTest, LineBreaks)
{
    // Raised by one character height (1): 1 + o + 2o per break.
    const struct
    {
        // A "\r\n" pair, a lone "\n" or "\r", and U+0085 (bytes C2 85) each count as one break;
        // "\n\r" and "\r\n\r\n" count as two.
        const char* caption;   // UTF-8
        // Top of "A": from the raised top of 2, each break lifts the first line by one line height
        // of 2, so one break gives 4 and two give 6.
        float firstTop;
    } cases[] = {
        {"A\r\nB", 4.0f}, {"A\nB", 4.0f}, {"A\rB", 4.0f}, {"A\xC2\x85" "B", 4.0f},
        {"A\n\rB", 6.0f}, {"A\r\n\r\nB", 6.0f},
    };
    for(const auto& c : cases)
    {
        auto text = make(c.caption, 1.0f);
        text->setTextAlignment(Ogre::MovableText::H_LEFT, Ogre::MovableText::V_ABOVE);
        const std::vector<Vertex> v = vertices(*text);
        ASSERT_EQ(v.size(), 12u) << c.caption;
        // With height 1, "A" is 1 wide and 2 tall.
        EXPECT_EQ(quad(v, 0), std::make_pair(Ogre::Vector2(-1, c.firstTop), Ogre::Vector2(0, c.firstTop - 2)));
        // The last line always ends at 1 - h; it starts again at x = -1.
        EXPECT_EQ(quad(v, 1), std::make_pair(Ogre::Vector2(-1, 2), Ogre::Vector2(1, 0)));
    }

    // Each line is centred on its own width.
    auto text = make("AB\nB", 1.0f);
    text->setTextAlignment(Ogre::MovableText::H_CENTER, Ogre::MovableText::V_BELOW);
    const std::vector<Vertex> v = vertices(*text);
    ASSERT_EQ(v.size(), 18u);
    // Below alignment keeps the first line's top at 1 and moves each later line down by 2. "AB" is
    // 1 + 2 = 3 wide, so centred on -1 it runs from -2.5 to 0.5.
    EXPECT_EQ(quad(v, 0).first, Ogre::Vector2(-2.5f, 1));
    EXPECT_EQ(quad(v, 1).second, Ogre::Vector2(0.5f, -1));
    // "B" alone is 2 wide, so it is centred from -2 to 0, one line lower at y = -1 to -3.
    EXPECT_EQ(quad(v, 2), std::make_pair(Ogre::Vector2(-2, -1), Ogre::Vector2(0, -3)));
}

TEST_F(MovableTextTest, SpacesAndMissingGlyphs)
{
    // A space is as wide as "0" until a width is set, and draws nothing.
    auto text = make("A A", 1.0f);
    std::vector<Vertex> v = vertices(*text);
    ASSERT_EQ(v.size(), 12u);
    // The first "A" ends at 0, and the space defaults to the width of "0", 2 x 0.75 = 1.5, so the
    // second "A" starts at 1.5.
    EXPECT_FLOAT_EQ(quad(v, 1).first.x, 1.5f);
    // A width set by hand is used as given, not doubled like glyph sizes: 0 + 3 = 3.
    text->setSpaceWidth(3.0f);
    v = vertices(*text);
    EXPECT_FLOAT_EQ(quad(v, 1).first.x, 3.0f);

    // A character the font lacks is a square without texture.
    text->setCaption("Z");
    v = vertices(*text);
    ASSERT_EQ(v.size(), 6u);
    // The missing "Z" is drawn 2 x 2, as wide as it is tall.
    EXPECT_EQ(quad(v, 0), std::make_pair(Ogre::Vector2(-1, 1), Ogre::Vector2(1, -1)));
    for(const Vertex& corner : v)
        EXPECT_EQ(corner[3] + corner[4], 0.0f);

    // Nothing but blanks: nothing drawn or queued, empty bounds.
    text->setCaption(" \n ");
    EXPECT_TRUE(vertices(*text).empty());
    EXPECT_TRUE(text->getBoundingBox().isNull());
    EXPECT_EQ(text->getBoundingRadius(), 0.0f);
    EXPECT_EQ(queuedCount(*text), 0u);
}

TEST_F(MovableTextTest, EmptyAndLongCaptionsAreBounded)
{
    // An empty name builds no buffers at all.
    auto text = make("", 1.0f);
    Ogre::RenderOperation op;
    text->getRenderOperation(op);
    // With no caption there is no vertex data at all, not just an empty buffer.
    EXPECT_EQ(op.vertexData, nullptr);
    EXPECT_TRUE(text->getBoundingBox().isNull());
    EXPECT_EQ(queuedCount(*text), 0u);
    text->setColor(Ogre::ColourValue::Red);
    text->setCaption("A");
    // A later caption builds the buffers that the empty caption left out.
    EXPECT_EQ(vertices(*text).size(), 6u);
    EXPECT_EQ(queuedCount(*text), 1u);
    // Going back to an empty caption drops the vertex data again.
    text->setCaption("");
    text->getRenderOperation(op);
    EXPECT_EQ(op.vertexData, nullptr);

    // Captions are cut to MaxCaptionLength units, with one quad drawn per unit kept.
    text->setCaption(std::string(1000, 'A'));
    EXPECT_EQ(text->getCaption().length(), Ogre::MovableText::MaxCaptionLength);
    EXPECT_EQ(vertices(*text).size(), 6 * Ogre::MovableText::MaxCaptionLength);

    // A surrogate pair is never split by the cut...
    Ogre::UTFString pairAtEnd(std::string(Ogre::MovableText::MaxCaptionLength - 1, 'A'));
    // Max - 1 letters followed by the pair's two units puts the pair's second unit just past the
    // limit. The cut therefore drops the whole pair along with "BBB", leaving Max - 1 units.
    pairAtEnd.push_back(Ogre::UTFString::unicode_char(0x1F600));
    pairAtEnd.append("BBB");
    auto cut = make(pairAtEnd, 1.0f);
    EXPECT_EQ(cut->getCaption().length(), Ogre::MovableText::MaxCaptionLength - 1);

    // ...and, inside a caption, draws at its first unit with its second unit
    // read as one more (missing) character.
    Ogre::UTFString inside("A");
    inside.push_back(Ogre::UTFString::unicode_char(0x1F600));
    inside.append("B");
    // UTFString counts UTF-16 units: "A", two for U+1F600, and "B". The four units give 4 x 6 = 24
    // vertices.
    ASSERT_EQ(inside.length(), 4u);
    auto pair = make(inside, 1.0f);
    EXPECT_EQ(vertices(*pair).size(), 24u);
}

TEST_F(MovableTextTest, SettingTheSameValueRebuildsNothing)
{
    auto text = make("AB", 1.0f);
    Ogre::RenderOperation op;
    text->getRenderOperation(op);
    // Marks the first x coordinate and the first colour in the live buffers. A rebuild would
    // overwrite them, so finding them afterwards shows nothing was rewritten.
    const float sentinel = 999.0f;
    const Ogre::uint32 colourSentinel = 0x12345678u;
    op.vertexData->vertexBufferBinding->getBuffer(0)->writeData(0, sizeof(float), &sentinel);
    op.vertexData->vertexBufferBinding->getBuffer(1)->writeData(0, 4, &colourSentinel);

    text->setCaption("AB");
    text->setCharacterHeight(1.0f);
    // Zero is the space width the text starts with, so this is no change either.
    text->setSpaceWidth(0.0f);
    text->setTextAlignment(Ogre::MovableText::H_LEFT, Ogre::MovableText::V_BELOW);
    text->setColor(Ogre::ColourValue::White);
    // Translations never touch the vertices; FacesTheCameraAboveItsNode shows that they move the
    // world transform instead.
    text->setGlobalTranslation(Ogre::Vector3(0, 5, 0));
    text->setLocalTranslation(Ogre::Vector3(0, 10, 0));
    EXPECT_EQ(vertices(*text)[0][0], sentinel);
    EXPECT_EQ(colours(*text)[0], colourSentinel);

    // A new colour rewrites the colours only.
    text->setColor(Ogre::ColourValue::Black);
    EXPECT_EQ(vertices(*text)[0][0], sentinel);
    // The colour is packed in the render system's preferred vertex colour format, the same for all
    // 12 vertices.
    EXPECT_EQ(colours(*text),
              std::vector<Ogre::uint32>(12, Ogre::VertexElement::convertColourValue(
                                                Ogre::ColourValue::Black,
                                                Ogre::VertexElement::getBestColourVertexElementType())));

    const struct
    {
        const char* what;
        std::function<void(Ogre::MovableText&)> change;
    } changes[] = {
        {"caption", [](Ogre::MovableText& t) { t.setCaption("BA"); }},
        {"height", [](Ogre::MovableText& t) { t.setCharacterHeight(2.0f); }},
        {"space width", [](Ogre::MovableText& t) { t.setSpaceWidth(0.5f); }},
        {"horizontal",
         [](Ogre::MovableText& t) { t.setTextAlignment(Ogre::MovableText::H_CENTER, Ogre::MovableText::V_BELOW); }},
        {"vertical",
         [](Ogre::MovableText& t) { t.setTextAlignment(Ogre::MovableText::H_CENTER, Ogre::MovableText::V_ABOVE); }},
    };
    // The changes add up, each one differing from the state the one before left, and each must
    // rewrite the positions. The render operation is fetched again on every pass because a rebuild
    // may replace the buffers.
    for(const auto& c : changes)
    {
        text->getRenderOperation(op);
        op.vertexData->vertexBufferBinding->getBuffer(0)->writeData(0, sizeof(float), &sentinel);
        c.change(*text);
        EXPECT_NE(vertices(*text)[0][0], sentinel) << c.what;
    }
}

TEST_F(MovableTextTest, OwnMaterialCopyAndDrawnOnTop)
{
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    auto first = make("A", 1.0f);
    const Ogre::MaterialPtr& material = first->getMaterial();
    ASSERT_TRUE(material);
    // The material is named after the text with "Material" appended, lives in the default group,
    // and is not the font's own material.
    EXPECT_EQ(material->getName(), "TitleMaterial");
    EXPECT_EQ(material->getGroup(), Ogre::RGN_DEFAULT);
    EXPECT_EQ(materials.getByName("TitleMaterial", Ogre::RGN_DEFAULT), material);
    EXPECT_NE(material, materials.getByName("MovableTextTest/FontMaterial", Ogre::RGN_DEFAULT));
    Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
    // Lighting is off, and the text is depth tested without writing depth, with a constant and
    // slope bias of 1.
    EXPECT_FALSE(pass->getLightingEnabled());
    EXPECT_TRUE(pass->getDepthCheckEnabled());
    EXPECT_FALSE(pass->getDepthWriteEnabled());
    EXPECT_EQ(pass->getDepthBiasConstant(), 1.0f);
    EXPECT_EQ(pass->getDepthBiasSlopeScale(), 1.0f);
    // Drawing on top turns the depth check off and depth writes on, in the same material.
    first->showOnTop(true);
    EXPECT_FALSE(pass->getDepthCheckEnabled());
    EXPECT_TRUE(pass->getDepthWriteEnabled());
    EXPECT_EQ(first->getMaterial(), material);

    // Every remote car's tag is called "Title": each keeps a material of its
    // own; the later one holds the name.
    auto second = make("B", 1.0f);
    EXPECT_NE(second->getMaterial(), first->getMaterial());
    EXPECT_TRUE(first->getMaterial());
    EXPECT_EQ(materials.getByName("TitleMaterial", Ogre::RGN_DEFAULT), second->getMaterial());
    // Destroying the first text leaves the name with the second text's material; only destroying
    // the second removes the name.
    first.reset();
    EXPECT_EQ(materials.getByName("TitleMaterial", Ogre::RGN_DEFAULT), second->getMaterial());
    second.reset();
    EXPECT_FALSE(materials.getByName("TitleMaterial", Ogre::RGN_DEFAULT));

    try
    {
        // Named "Missing" so that its material cannot take over "TitleMaterial".
        make("A", 1.0f, "Missing")->setFontName("NoSuchFont");
        ADD_FAILURE() << "an unknown font was accepted";
    }
    catch(const Ogre::ItemIdentityException& e)
    {
        EXPECT_EQ(e.getDescription(), "Could not find font NoSuchFont");
        EXPECT_EQ(e.getSource(), "MovableText::setFontName");
    }
    // The constructor rejects an unknown font with the same exception type.
    EXPECT_THROW(Ogre::MovableText("Other", "A", "NoSuchFont", 1.0f, Ogre::ColourValue::White),
                 Ogre::ItemIdentityException);
}

TEST_F(MovableTextTest, FacesTheCameraAboveItsNode)
{
    Ogre::SceneManager* scene = mScene.get();
    Ogre::SceneNode* carNode = scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(10, 0, 0));
    carNode->setScale(2, 2, 2);
    Ogre::Camera* camera = scene->createCamera("MovableTextTest/Camera");
    Ogre::SceneNode* cameraNode = scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0, 0, 50));
    const Ogre::Quaternion turned(Ogre::Degree(90), Ogre::Vector3::UNIT_Y);
    cameraNode->setOrientation(turned);
    cameraNode->attachObject(camera);

    auto text = make("A", 5.0f);
    carNode->attachObject(text.get());
    EXPECT_EQ(text->getMovableType(), "MovableText");
    // Here the view depth is 0 and the text brings no lights.
    EXPECT_EQ(text->getSquaredViewDepth(camera), 0.0f);
    EXPECT_TRUE(text->getLights().empty());
    text->setLocalTranslation(Ogre::Vector3(1, 10, 0));
    text->setGlobalTranslation(Ogre::Vector3(5, 3, 7));   // only its height counts

    // No camera yet: nothing to face, nothing written.
    Ogre::Matrix4 xform = Ogre::Matrix4::ZERO;
    text->getWorldTransforms(&xform);
    EXPECT_EQ(xform, Ogre::Matrix4::ZERO);

    // Once told the camera, the text takes the camera's orientation; the rotation part is the
    // camera's and carries none of the node's scale of 2.
    text->_notifyCurrentCamera(camera);
    text->getWorldTransforms(&xform);
    Ogre::Matrix3 rotation;
    turned.ToRotationMatrix(rotation);
    for(size_t r = 0; r < 3; ++r)
        for(size_t c = 0; c < 3; ++c)
            EXPECT_NEAR(xform[r][c], rotation[r][c], 1e-6f) << r << c;   // half of scale 2
    // The translation is the node's (10, 0, 0), plus the global y of 3, plus the local (1, 10, 0)
    // turned 90 degrees about y to (0, 10, -1), unscaled: (10, 13, -1).
    const Ogre::Vector3 at = xform.getTrans();
    EXPECT_NEAR(at.x, 10.0f, 1e-5f);
    EXPECT_NEAR(at.y, 13.0f, 1e-5f);
    EXPECT_NEAR(at.z, -1.0f, 1e-5f);
    // The world position stays the node's, while the orientation is the camera's.
    EXPECT_EQ(text->getWorldPosition(), Ogre::Vector3(10, 0, 0));
    EXPECT_TRUE(text->getWorldOrientation().equals(turned, Ogre::Radian(1e-5f)));

    carNode->detachObject(text.get());
    scene->destroyCamera(camera);
}
