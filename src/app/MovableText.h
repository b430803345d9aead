// Text floating in the scene, turned towards the camera that renders it: the names
// above remote cars in a networked race. One quad of six vertices per glyph of an
// overlay font, drawn with its own copy of the font's material; main thread only.
#pragma once

#include <OgreAxisAlignedBox.h>
#include <OgreColourValue.h>
#include <OgreMaterial.h>
#include <OgreMovableObject.h>
#include <OgreRenderOperation.h>
#include <OgreRenderable.h>
#include <OgreUTFString.h>

namespace Ogre
{
    class Font;

    class MovableText : public MovableObject, public Renderable
    {
    public:
        // Every value other than H_LEFT centres (a fixed type: any int is a value).
        enum HorizontalAlignment : int
        {
            H_LEFT = 0,
            H_CENTER = 1
        };
        // V_BELOW: the first line hangs from the anchor; V_ABOVE: raised by one
        // character height; V_CENTER: by half of one; other values as V_BELOW.
        enum VerticalAlignment : int
        {
            V_BELOW = 0,
            V_ABOVE = 1,
            V_CENTER = 2
        };

        // Captions come from other players: longer ones are cut to this many
        // 16-bit units (never inside a surrogate pair).
        static constexpr size_t MaxCaptionLength = 64;

        // Raises the engine's item-not-found exception for a font the font
        // manager does not know.
        MovableText(const String& name, const UTFString& caption, const String& fontName, float characterHeight,
                    const ColourValue& color);
        ~MovableText() override;
        MovableText(const MovableText&) = delete;
        MovableText& operator=(const MovableText&) = delete;

        void setFontName(const String& fontName);
        void setCaption(const UTFString& caption);
        void setColor(const ColourValue& color);
        void setCharacterHeight(float height);
        // 0 (the default) advances a space by the width of the font's "0".
        void setSpaceWidth(float width);
        void setTextAlignment(const HorizontalAlignment& horizontal, const VerticalAlignment& vertical);
        void setGlobalTranslation(Vector3 translation);
        void setLocalTranslation(Vector3 translation);
        void showOnTop(bool show);

        const UTFString& getCaption() const { return mCaption; }
        const String& getFontName() const { return mFontName; }

        Quaternion getWorldOrientation() const;
        Vector3 getWorldPosition() const;

        // MovableObject
        const String& getMovableType() const override;
        void _notifyCurrentCamera(Camera* camera) override;
        const AxisAlignedBox& getBoundingBox() const override;
        Real getBoundingRadius() const override;
        void _updateRenderQueue(RenderQueue* queue) override;
        void visitRenderables(Renderable::Visitor* visitor, bool debugRenderables) override;

        // Renderable
        void getWorldTransforms(Matrix4* xform) const override;
        Real getSquaredViewDepth(const Camera* camera) const override;
        void getRenderOperation(RenderOperation& op) override;
        const MaterialPtr& getMaterial() const override;
        const LightList& getLights() const override;

    private:
        void _setupGeometry();
        void _updateColors();
        // Rebuilds what a caption, font or colour change left stale, before drawing.
        void refreshIfDirty();
        void freeVertexData();
        float spaceAdvance() const;

        String mFontName;
        UTFString mCaption;
        HorizontalAlignment mHorizontalAlignment;
        VerticalAlignment mVerticalAlignment;
        ColourValue mColor;
        RenderOperation mRenderOp;
        AxisAlignedBox mAABB;
        LightList mLightList;
        float mCharacterHeight;
        float mSpaceWidth;
        bool mGeometryDirty;
        bool mColorsDirty;
        bool mOnTop;
        float mRadius;
        Vector3 mGlobalTranslation;
        Vector3 mLocalTranslation;
        Camera* mCamera;
        Font* mFont;
        MaterialPtr mMaterial;
    };
}
