// The tachometer needle and the steering pointer: manual objects in the scene
// manager of the display, drawn in viewport pixels with the origin at the
// centre, so that the needle turns smoothly about its pivot and the pointer
// slides. The needle follows the engine's revolutions on the needle curve, and
// the rev lamps light by the character's thresholds.
#include "race/UIRace.h"

#include "state/Conversions.h"
#include "state/GameState.h"
#include "state/STRRacecrud.h"
#include "state/Tools.h"
#include "vehicles/KWPlayerCar.h"

#include <OgreManualObject.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

namespace
{
    // Item i of a list of numbers; a short list or an item that holds no number reads as 0.
    float itemOf(const std::vector<std::string>& items, size_t i)
    {
        // Read as a stream reads a float: leading blanks skipped, 0 when no number comes.
        float value = 0.0f;
        if(i < items.size())
            Conversions::JxFromString(items[i], value);
        return value;
    }

    // The pointer's red triangle, pointing down: apex, right corner, left corner
    // (and the apex again to close an outline). Its material, "Test/CustomColor",
    // is made by load, which sets it on the pointer: until then the engine's plain one.
    Ogre::ManualObject* makePointer(Ogre::SceneManager& sceneManager, const std::string& name,
                                    Ogre::RenderOperation::OperationType type, float width, float height)
    {
        const float apexY = -0.36458334f * height;   // 35/96 of the height below the centre
        const float halfWidth = width / 256.0f;
        const float tall = height / 96.0f;
        const Ogre::Vector3 corners[] = {{0.0f, apexY, 0.0f},
                                         {halfWidth, apexY + tall, 0.0f},
                                         {-halfWidth, apexY + tall, 0.0f},
                                         {0.0f, apexY, 0.0f}};
        Ogre::ManualObject* object = sceneManager.createManualObject(name);
        object->begin("BaseWhite", type, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
        for(size_t i = 0; i < (type == Ogre::RenderOperation::OT_LINE_STRIP ? 4u : 3u); ++i)
        {
            object->position(corners[i]);
            object->colour(Ogre::ColourValue::Red);
        }
        object->end();
        object->setCastShadows(false);
        object->setBoundingBox(Ogre::AxisAlignedBox::BOX_INFINITE);
        return object;
    }
}

void UIRace::initTachoNeedleAndPointer(Ogre::SceneManager* sceneManager, const GameState& gameState)
{
    const Ogre::Vector2 size = overlayViewportSize(mModeContext.getRenderWindow());
    initTachoNeedleAndPointer(sceneManager, gameState, size.x, size.y);
}

void UIRace::initTachoNeedleAndPointer(Ogre::SceneManager* sceneManager, const GameState& gameState, float width,
                                       float height)
{
    if(!sceneManager)
        return;
    const float W = width, H = height;
    const float sx = W / DesignWidth, sy = H / DesignHeight;
    const STRRacecrud& settings = gameState.getSTRRacecrud();
    const std::string section = gameState.getPlayerCar().getCharacterName() + " dash parameters";
    const auto value = [&](const char* key) { return settings.getFloatValue(section, key); };
    const float pivotX = value("needle centre 1 x") * sx;
    const float pivotY = value("needle centre 1 y") * sy;
    const float offset = value("needle offset 1") * sy;
    const float widthTop = value("needle width top 1") * sx;
    const float widthBottom = value("needle width bottom 1") * sx;
    const float length = value("needle size 1") * sy;
    const std::vector<std::string> region = settings.getArrayValue(section, "needle texture region 1");
    const float uLeft = itemOf(region, 0) * ByteScale, vTop = itemOf(region, 1) * ByteScale;
    const float uRight = itemOf(region, 6) * ByteScale, vBottom = itemOf(region, 7) * ByteScale;

    // Pointing up from the pivot; load gives it the tachometer's picture.
    mTachoNeedle = sceneManager->createManualObject("ManualTachoNeedle");
    mTachoNeedle->begin("BaseWhite", Ogre::RenderOperation::OT_TRIANGLE_STRIP,
                        Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
    mTachoNeedle->position(-widthBottom / 2.0f, offset, 0.0f);
    mTachoNeedle->textureCoord(uLeft, vBottom);
    mTachoNeedle->position(widthBottom / 2.0f, offset, 0.0f);
    mTachoNeedle->textureCoord(uRight, vBottom);
    mTachoNeedle->position(widthTop / 2.0f, offset + length, 0.0f);
    mTachoNeedle->textureCoord(uRight, vTop);
    mTachoNeedle->position(-widthTop / 2.0f, offset + length, 0.0f);
    mTachoNeedle->textureCoord(uLeft, vTop);
    for(Ogre::uint32 index : {0u, 1u, 2u, 3u, 0u})
        mTachoNeedle->index(index);
    mTachoNeedle->end();
    mTachoNeedle->setBoundingBox(Ogre::AxisAlignedBox::BOX_INFINITE);
    mTachoNeedle->setRenderQueueGroup(101);

    const float zero = value("revs zero angle") - 90.0f;
    mRpmPoints = {1000.0f, 10000.0f};
    mNeedleAngles = {zero, zero + value("revs 10k delta angle")};

    Ogre::SceneNode* pivot = sceneManager->getRootSceneNode()->createChildSceneNode();
    pivot->setPosition(pivotX - W / 2.0f, H / 2.0f - pivotY, 0.0f);
    mTachoNeedleNode = pivot->createChildSceneNode();
    mTachoNeedleNode->attachObject(mTachoNeedle);

    // The outline always shows; the filled one only while the player brakes.
    mPointer = makePointer(*sceneManager, "ManualPointer", Ogre::RenderOperation::OT_LINE_STRIP, W, H);
    mPointerArrow = makePointer(*sceneManager, "ManualPointerArrow", Ogre::RenderOperation::OT_TRIANGLE_LIST, W, H);
    mPointerEnabled = false;
    mPointerArrow->setVisible(false);

    mPointerTravel = (W - 2.0f * W / 256.0f) * 0.5f;
    mPointerNode = sceneManager->getRootSceneNode()->createChildSceneNode();
    mPointerNode->attachObject(mPointer);
    mPointerNode->attachObject(mPointerArrow);
}

void UIRace::setPointerPosition(float steering, bool enabled)
{
    if(!mPointerNode)
        return;
    Ogre::Vector3 position = mPointerNode->getPosition();
    position.x = -steering * mPointerTravel;
    mPointerNode->setPosition(position);
    mPointerEnabled = enabled;
    mPointerArrow->setVisible(enabled);
}

void UIRace::setVisibleTachoNeedleAndPointer(bool visible)
{
    if(mTachoNeedle)
        mTachoNeedle->setVisible(visible);
    if(mPointerEnabled && mPointerArrow)
        mPointerArrow->setVisible(visible);
}

float UIRace::getNeedleAngle(float rpm) const
{
    return Tools::interpolate(mRpmPoints, mNeedleAngles, rpm);
}

void UIRace::setEngineRPM(float revs)
{
    if(mTachoNeedleNode)
        mTachoNeedleNode->setOrientation(
            Ogre::Quaternion(Ogre::Radian(getNeedleAngle(revs) * 0.017453292f), Ogre::Vector3::UNIT_Z));

    // Each lamp stands for a band of revolutions: only the highest passed lights
    // (with the pickup hack, together with the next one).
    for(Ogre::OverlayElement* lamp : mTachoLamps)
        lamp->hide();
    size_t lit = mTachoRevRanges.size();
    for(size_t i = 0; i < mTachoRevRanges.size(); ++i)
    {
        if(revs > static_cast<float>(mTachoRevRanges[i]))
            lit = i;
    }
    if(lit == mTachoRevRanges.size())
        return;
    if(lit < mTachoLamps.size())
        mTachoLamps[lit]->show();
    if(mPickupHack && lit + 1 < mTachoLamps.size())
        mTachoLamps[lit + 1]->show();
}
