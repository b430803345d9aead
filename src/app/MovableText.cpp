/*
 * Draws camera-facing text as one unindexed triangle list. Setters only mark geometry or colours
 * stale, and refreshIfDirty, run from _updateRenderQueue and getRenderOperation, rebuilds them
 * before drawing. _setupGeometry writes positions and texture coordinates into buffer 0, and
 * _updateColors writes one packed colour per vertex into buffer 1. The material is this object's
 * own clone of the font's material, listed under the object's name plus "Material"; setFontName
 * and the destructor manage that listing. getWorldTransforms places the quads at the parent node,
 * turned by the camera's orientation.
 */
#include "app/MovableText.h"

#include <OgreCamera.h>
#include <OgreException.h>
#include <OgreFont.h>
#include <OgreFontManager.h>
#include <OgreHardwareBufferManager.h>
#include <OgreMaterialManager.h>
#include <OgreNode.h>
#include <OgreRenderQueue.h>

#include <algorithm>
#include <cmath>

namespace Ogre
{
    namespace
    {
        // Position and texture coordinates share buffer 0; colours have buffer 1, so a colour
        // change rewrites only that buffer.
        const unsigned short PositionBinding = 0;
        const unsigned short ColourBinding = 1;

        // A high unit lies in D800–DBFF and a low one in DC00–DFFF.
        bool isHighSurrogate(UTFString::code_point unit) { return unit >= 0xD800 && unit < 0xDC00; }
        bool isLowSurrogate(UTFString::code_point unit) { return unit >= 0xDC00 && unit < 0xE000; }

        // The character that starts at a 16-bit unit: a whole surrogate pair at its
        // first unit; the second unit is read on its own as one more character.
        Font::CodePoint characterAt(const UTFString::dstring& text, size_t i)
        {
            const UTFString::code_point unit = text[i];
            // Example: units D83D DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            if(isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1]))
                return 0x10000 + ((static_cast<Font::CodePoint>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            return unit;
        }

        // Both the break count and the line-width scan use this test.
        bool isLineBreak(Font::CodePoint c) { return c == 13 || c == 133 || c == 10; }

        // A carriage return followed at once by a line feed is one line break.
        bool isCrLf(const UTFString::dstring& text, size_t i)
        {
            return text[i] == 13 && i + 1 < text.size() && text[i + 1] == 10;
        }

        // A caption of 70 units whose unit at index 63 is a high surrogate keeps 63 units, so its
        // pair is not split.
        UTFString bounded(const UTFString& caption)
        {
            if(caption.length() <= MovableText::MaxCaptionLength)
                return caption;
            size_t length = MovableText::MaxCaptionLength;
            if(isHighSurrogate(caption.at(length - 1)))
                --length;
            return UTFString(caption.data(), length);
        }

        void removeIfRegistered(const MaterialPtr& material)
        {
            // Without a material manager, for example during shutdown, nothing is removed.
            MaterialManager* materials = MaterialManager::getSingletonPtr();
            if(!materials || !material)
                return;
            // Only the object listed under that name is removed, and only if it is this very
            // material.
            if(materials->getByName(material->getName(), material->getGroup()) == material)
                materials->remove(material);
        }
    }

    MovableText::MovableText(const String& name, const UTFString& caption, const String& fontName,
                             float characterHeight, const ColourValue& color)
        : MovableObject(name)
        , mCaption(bounded(caption))
        , mHorizontalAlignment(H_LEFT)
        , mVerticalAlignment(V_BELOW)
        , mColor(color)
        , mCharacterHeight(characterHeight)
        , mSpaceWidth(0.0f)
        , mGeometryDirty(true)
        , mColorsDirty(true)
        , mOnTop(false)
        , mRadius(0.0f)
        , mGlobalTranslation(Vector3::ZERO)
        , mLocalTranslation(Vector3::ZERO)
        , mCamera(nullptr)
        , mFont(nullptr)
    {
        // vertexData must be null before _setupGeometry, whose freeVertexData deletes it.
        mRenderOp.vertexData = nullptr;
        mRenderOp.indexData = nullptr;
        mRenderOp.useIndexes = false;
        mRenderOp.operationType = RenderOperation::OT_TRIANGLE_LIST;
        // The font must be set first: _setupGeometry reads glyph ratios and texture coordinates
        // from it.
        setFontName(fontName);
        _setupGeometry();
    }

    MovableText::~MovableText()
    {
        freeVertexData();
        // A later text of the same name may have taken the name over: only our
        // own registration is ours to remove.
        removeIfRegistered(mMaterial);
        mMaterial.reset();
    }

    void MovableText::freeVertexData()
    {
        OGRE_DELETE mRenderOp.vertexData;
        mRenderOp.vertexData = nullptr;
    }

    void MovableText::setFontName(const String& fontName)
    {
        MaterialManager& materials = MaterialManager::getSingleton();
        const String materialName = mName + "Material";
        // The name is taken over from any earlier text: that one keeps drawing
        // with its material object, which is just no longer listed.
        if(MaterialPtr taken = materials.getByName(materialName, RGN_AUTODETECT))
            materials.remove(taken);

        if(fontName == mFontName && mMaterial && mFont)
            return;

        mFontName = fontName;
        // If the font is missing or has no material, an exception is raised before the old
        // material is touched.
        FontPtr font = FontManager::getSingleton().getByName(fontName, RGN_AUTODETECT);
        if(!font)
            OGRE_EXCEPT(Exception::ERR_ITEM_NOT_FOUND, "Could not find font " + fontName, "MovableText::setFontName");
        mFont = font.get();
        // Loading builds the glyph table that the width and texture-coordinate lookups read.
        mFont->load();
        if(!mFont->getMaterial())
            OGRE_EXCEPT(Exception::ERR_INVALIDPARAMS, "Font " + fontName + " has no material",
                        "MovableText::setFontName");

        if(mMaterial)
        {
            // The old clone is released only after the new font has passed both checks.
            removeIfRegistered(mMaterial);
            mMaterial.reset();
        }
        mMaterial = mFont->getMaterial()->clone(materialName);
        if(!mMaterial->isLoaded())
            mMaterial->load();

        // Shown on top means the depth test is off and depth writes are on. The depth bias has a
        // constant and slope-scale of 1 each.
        mMaterial->setDepthCheckEnabled(!mOnTop);
        mMaterial->setDepthBias(1.0f, 1.0f);
        mMaterial->setDepthWriteEnabled(mOnTop);
        mMaterial->setLightingEnabled(false);
        // Glyph widths and texture coordinates come from the new font, so the quads must be
        // rebuilt.
        mGeometryDirty = true;
    }

    void MovableText::setCaption(const UTFString& caption)
    {
        const UTFString cut = bounded(caption);
        // The comparison uses the cut caption, so a long caption that cuts to the current one
        // causes no rebuild.
        if(cut != mCaption)
        {
            mCaption = cut;
            mGeometryDirty = true;
        }
    }

    void MovableText::setColor(const ColourValue& color)
    {
        if(color != mColor)
        {
            mColor = color;
            // Only buffer 1 is rewritten; positions stay as they are.
            mColorsDirty = true;
        }
    }

    void MovableText::setCharacterHeight(float height)
    {
        if(height != mCharacterHeight)
        {
            mCharacterHeight = height;
            mGeometryDirty = true;
        }
    }

    void MovableText::setSpaceWidth(float width)
    {
        if(width != mSpaceWidth)
        {
            mSpaceWidth = width;
            mGeometryDirty = true;
        }
    }

    void MovableText::setTextAlignment(const HorizontalAlignment& horizontal, const VerticalAlignment& vertical)
    {
        if(mHorizontalAlignment != horizontal)
        {
            mHorizontalAlignment = horizontal;
            mGeometryDirty = true;
        }
        if(mVerticalAlignment != vertical)
        {
            mVerticalAlignment = vertical;
            mGeometryDirty = true;
        }
    }

    // No dirty flag is set, because getWorldTransforms reads both translations every frame.
    void MovableText::setGlobalTranslation(Vector3 translation)
    {
        mGlobalTranslation = translation;
    }

    void MovableText::setLocalTranslation(Vector3 translation)
    {
        mLocalTranslation = translation;
    }

    void MovableText::showOnTop(bool show)
    {
        if(mOnTop == show || !mMaterial)
            return;
        // If there is no material, mOnTop is not recorded; setFontName applies mOnTop whenever it
        // builds a material.
        mOnTop = show;
        mMaterial->setDepthBias(1.0f, 1.0f);
        mMaterial->setDepthCheckEnabled(!mOnTop);
        mMaterial->setDepthWriteEnabled(mOnTop);
    }

    float MovableText::spaceAdvance() const
    {
        // Without a set width a space is as wide as a digit: names stay readable
        // as words with the default the one user keeps.
        if(mSpaceWidth != 0.0f)
            return mSpaceWidth;
        // Example: height 1 with aspect ratio 0.5 for "0" gives a space of 1.0.
        return 2.0f * mCharacterHeight * mFont->getGlyphAspectRatio('0');
    }

    void MovableText::_setupGeometry()
    {
        freeVertexData();
        mColorsDirty = true;
        mAABB.setNull();
        mRadius = 0.0f;
        const UTFString::dstring text(mCaption.data(), mCaption.length());
        const size_t units = text.size();
        // With vertexData left null, _updateRenderQueue queues nothing.
        if(units == 0)
        {
            // Nothing to draw: no buffers at all (the engine refuses empty ones).
            mColorsDirty = false;
            mGeometryDirty = false;
            return;
        }

        mRenderOp.vertexData = OGRE_NEW VertexData();
        mRenderOp.vertexData->vertexStart = 0;
        // Six vertices per unit is an upper bound; spaces and breaks draw nothing, and the count
        // is trimmed later.
        mRenderOp.vertexData->vertexCount = 6 * units;
        mRenderOp.indexData = nullptr;
        mRenderOp.useIndexes = false;
        mRenderOp.operationType = RenderOperation::OT_TRIANGLE_LIST;

        VertexDeclaration* declaration = mRenderOp.vertexData->vertexDeclaration;
        VertexBufferBinding* binding = mRenderOp.vertexData->vertexBufferBinding;
        // Buffer 0 holds a float3 position at offset 0 and a float2 coordinate at offset 12, 20
        // bytes in all, matching the 5 floats written per corner.
        if(!declaration->findElementBySemantic(VES_POSITION))
            declaration->addElement(PositionBinding, 0, VET_FLOAT3, VES_POSITION);
        if(!declaration->findElementBySemantic(VES_TEXTURE_COORDINATES))
            declaration->addElement(PositionBinding, VertexElement::getTypeSize(VET_FLOAT3), VET_FLOAT2,
                                    VES_TEXTURE_COORDINATES, 0);
        if(!declaration->findElementBySemantic(VES_DIFFUSE))
            declaration->addElement(ColourBinding, 0, VertexElement::getBestColourVertexElementType(), VES_DIFFUSE);

        HardwareBufferManager& buffers = HardwareBufferManager::getSingleton();
        HardwareVertexBufferSharedPtr positions = buffers.createVertexBuffer(
            declaration->getVertexSize(PositionBinding), 6 * units, HardwareBuffer::HBU_DYNAMIC_WRITE_ONLY, false);
        binding->setBinding(PositionBinding, positions);
        HardwareVertexBufferSharedPtr colours = buffers.createVertexBuffer(
            declaration->getVertexSize(ColourBinding), 6 * units, HardwareBuffer::HBU_DYNAMIC_WRITE_ONLY, false);
        binding->setBinding(ColourBinding, colours);

        // Glyphs are 2h tall and the pen starts at x = -1. The vertical offset o is h for V_ABOVE,
        // h/2 for V_CENTER, and 0 otherwise.
        const float h = mCharacterHeight;
        const float space = spaceAdvance();
        const bool centred = mHorizontalAlignment != H_LEFT;
        const float o = mVerticalAlignment == V_ABOVE ? h : mVerticalAlignment == V_CENTER ? h / 2.0f : 0.0f;

        size_t breaks = 0;
        for(size_t i = 0; i < units; ++i)
            if(isLineBreak(text[i]))
            {
                ++breaks;
                // A CR LF pair counts once here, just as it is skipped once in drawing.
                if(isCrLf(text, i))
                    ++i;
            }
        // Example: V_ABOVE, h = 1 and one break give top = 1 + 1 + 2 = 4, so the first line spans
        // y 4 to 2 and the second 2 to 0. For V_BELOW, top is always 1.
        float top = 1.0f + o + 2.0f * o * static_cast<float>(breaks);

        HardwareBufferLockGuard lock(positions, HardwareBuffer::HBL_DISCARD);
        float* out = static_cast<float*>(lock.pData);
        size_t drawn = 0;
        float maxSquaredRadius = 0.0f;
        float pen = -1.0f;
        float lineWidth = 0.0f;
        bool lineStart = true;
        for(size_t i = 0; i < units; ++i)
        {
            const Font::CodePoint c = characterAt(text, i);
            // At each line start, the line's width is summed up to the next break, in the same
            // units the drawing uses, for centring.
            if(lineStart)
            {
                lineWidth = 0.0f;
                for(size_t j = i; j < units; ++j)
                {
                    const Font::CodePoint d = characterAt(text, j);
                    if(isLineBreak(d))
                        break;
                    lineWidth += d == ' ' ? space : 2.0f * h * mFont->getGlyphAspectRatio(d);
                }
                lineStart = false;
            }
            if(isLineBreak(c))
            {
                if(isCrLf(text, i))
                    ++i;
                // A break moves down one line, 2h, and returns the pen to -1.
                top -= 2.0f * h;
                pen = -1.0f;
                lineStart = true;
                continue;
            }
            if(c == ' ')
            {
                pen += space;
                continue;
            }

            const float advance = 2.0f * h * mFont->getGlyphAspectRatio(c);
            const Font::UVRect& uv = mFont->getGlyphTexCoords(c);
            // Centred example: a line of width 4 starting at pen -1 is drawn from -3 to 1.
            const float shift = centred ? lineWidth / 2.0f : 0.0f;
            const float x0 = pen - shift, x1 = pen + advance - shift;
            const float y0 = top, y1 = top - 2.0f * h;
            // Two triangles per glyph, (x0y0, x0y1, x1y0) and (x1y0, x0y1, x1y1), at z = -1, with
            // the texture's top edge on y0.
            const float corners[6][5] = {
                {x0, y0, -1.0f, uv.left, uv.top},     {x0, y1, -1.0f, uv.left, uv.bottom},
                {x1, y0, -1.0f, uv.right, uv.top},    {x1, y0, -1.0f, uv.right, uv.top},
                {x0, y1, -1.0f, uv.left, uv.bottom},  {x1, y1, -1.0f, uv.right, uv.bottom},
            };
            for(const auto& corner : corners)
            {
                std::copy(corner, corner + 5, out);
                out += 5;
                // The box and radius are in local quad units, before the half node scale of
                // getWorldTransforms. The radius is the farthest corner from the origin.
                const Vector3 at(corner[0], corner[1], corner[2]);
                mAABB.merge(at);
                maxSquaredRadius = std::max(maxSquaredRadius, at.squaredLength());
            }
            pen += advance;
            ++drawn;
        }
        lock.unlock();

        // Only the vertices actually written are drawn.
        mRenderOp.vertexData->vertexCount = 6 * drawn;
        mRadius = std::sqrt(maxSquaredRadius);
        // Colours are always dirty here, set at the start of the rebuild, because buffer 1 was
        // just recreated.
        if(mColorsDirty)
            _updateColors();
        mGeometryDirty = false;
    }

    void MovableText::_updateColors()
    {
        if(!mRenderOp.vertexData || mRenderOp.vertexData->vertexCount == 0)
        {
            mColorsDirty = false;
            return;
        }
        const VertexElement* element = mRenderOp.vertexData->vertexDeclaration->findElementBySemantic(VES_DIFFUSE);
        // The colour is packed into the declared colour type, so its byte order matches the render
        // system.
        const uint32 packed = VertexElement::convertColourValue(mColor, element->getType());
        HardwareVertexBufferSharedPtr colours = mRenderOp.vertexData->vertexBufferBinding->getBuffer(ColourBinding);
        HardwareBufferLockGuard lock(colours, HardwareBuffer::HBL_DISCARD);
        uint32* out = static_cast<uint32*>(lock.pData);
        // Only vertexCount entries are filled, and that count may be smaller than the buffer.
        std::fill(out, out + mRenderOp.vertexData->vertexCount, packed);
        lock.unlock();
        mColorsDirty = false;
    }

    Quaternion MovableText::getWorldOrientation() const
    {
        // The camera is the one last passed to _notifyCurrentCamera; before any call, the
        // orientation is the identity.
        return mCamera ? mCamera->getDerivedOrientation() : Quaternion::IDENTITY;
    }

    Vector3 MovableText::getWorldPosition() const
    {
        return mParentNode ? mParentNode->_getDerivedPosition() : Vector3::ZERO;
    }

    const String& MovableText::getMovableType() const
    {
        static const String type = "MovableText";
        return type;
    }

    void MovableText::_notifyCurrentCamera(Camera* camera)
    {
        mCamera = camera;
    }

    const AxisAlignedBox& MovableText::getBoundingBox() const
    {
        return mAABB;
    }

    Real MovableText::getBoundingRadius() const
    {
        return mRadius;
    }

    void MovableText::refreshIfDirty()
    {
        if(mGeometryDirty)
            _setupGeometry();
        if(mColorsDirty)
            _updateColors();
    }

    void MovableText::_updateRenderQueue(RenderQueue* queue)
    {
        if(!isVisible())
            return;
        refreshIfDirty();
        // An empty caption or a line of only spaces and breaks adds nothing to the queue.
        if(!mRenderOp.vertexData || mRenderOp.vertexData->vertexCount == 0)
            return;
        queue->addRenderable(this, mRenderQueueID, OGRE_RENDERABLE_DEFAULT_PRIORITY);
    }

    void MovableText::visitRenderables(Renderable::Visitor*, bool)
    {
    }

    void MovableText::getWorldTransforms(Matrix4* xform) const
    {
        // Without a camera or parent node, xform is left as it was.
        if(!isVisible() || !mCamera || !mParentNode)
            return;
        Matrix3 rotation;
        mCamera->getDerivedOrientation().ToRotationMatrix(rotation);
        // Only the y of the global translation is used. The local translation is turned with the
        // camera, so it stays fixed relative to the view.
        const Vector3 position = mParentNode->_getDerivedPosition() + Vector3(0.0f, mGlobalTranslation.y, 0.0f) +
                                 rotation * mLocalTranslation;
        // Half the node scale maps the 2h quads to h. Example: node scale 1 makes a glyph h tall.
        const Vector3 half = mParentNode->_getDerivedScale() / 2.0f;
        Matrix3 scale = Matrix3::ZERO;
        scale[0][0] = half.x;
        scale[1][1] = half.y;
        scale[2][2] = half.z;
        *xform = Matrix4(rotation * scale);
        xform->setTrans(position);
    }

    Real MovableText::getSquaredViewDepth(const Camera*) const
    {
        // Every text reports depth 0, so transparent sorting does not order texts among
        // themselves.
        return 0.0f;
    }

    void MovableText::getRenderOperation(RenderOperation& op)
    {
        if(!isVisible())
            return;
        // Rebuilding here too means a render that skipped the queue step still gets current
        // buffers. The copied operation points at this object's vertex data.
        refreshIfDirty();
        op = mRenderOp;
    }

    const MaterialPtr& MovableText::getMaterial() const
    {
        return mMaterial;
    }

    const LightList& MovableText::getLights() const
    {
        return mLightList;
    }
}
