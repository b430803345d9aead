/*
 * Turns a lap-line file into the parallel lists the lap trackers take and hands them to every car.
 * readPoints checks the header and reads fixed 40-byte records, and makeLapLine sorts, reverses
 * and re-keys them. readLapLine chooses between the file's points and a built-in line, and load
 * passes the result on and, with debug, draws it. draw gives the loop line fixed names and every
 * other object a name built from a prefix and this loader's counter.
 */
#include "formats/LLTLoader.h"

#include "state/FileView.h"
#include "state/GameLog.h"
#include "state/GameState.h"
#include "vehicles/KWAICar.h"
#include "vehicles/KWMultiplayerCar.h"
#include "vehicles/KWPlayerCar.h"

#include <OgreEntity.h>
#include <OgreLogManager.h>
#include <OgreManualObject.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
    const char* const FileName = "laptrack.lpf";
    // All eight bytes are compared, including the closing zero.
    const char Magic[8] = {'L', 'L', 'T', 'I', 'N', 'F', 'O', '\0'};
    // The engine's own plain material; the older game's files name it in another case.
    const char* const LineMaterial = "BaseWhite";
    const char* const SphereMaterial = "BaseWhiteNoLighting";
    const char* const LineObjectName = "llt";
    const char* const LineNodeName = "node_llt";

    void logRefusal(const FileView& view, const std::string& why)
    {
        logCritical("LLTLoader::readPoints", view.getName() + " " + why + "; the lap line is not used");
    }

    template <typename T>
    void reverseAfterFirst(std::vector<T>& list)
    {
        if(list.size() > 2)
            std::reverse(list.begin() + 1, list.end());
    }
}

LLTLoader::LLTLoader() : mNamePrefix("Scene/Node/LLT/Name"), mNameCounter(1)
{
}

std::string LLTLoader::nextName() const
{
    return mNamePrefix + std::to_string(mNameCounter++);
}

void LLTLoader::readPoints(FileView& view, std::vector<TrackPoint>& points)
{
    points.clear();
    uint32_t version = 0;
    char magic[8];
    // Any read that runs past the file's end refuses the file.
    if(!view.readU32(version) || !view.read(magic, sizeof magic))
        return logRefusal(view, "ends inside its header");
    if(version > 1)
        return logRefusal(view, "has the unknown version " + std::to_string(version));
    if(std::memcmp(magic, Magic, sizeof Magic) != 0)
        return logRefusal(view, "is not a lap line (no LLTINFO mark)");

    // Version 1 has one more word before the count than version 0.
    uint32_t count = 0;
    if(!view.skip(version == 1 ? 12 : 8) || !view.readU32(count))
        return logRefusal(view, "ends inside its header");
    if(count == 0)
        return logRefusal(view, "holds no points");
    // Dividing the remaining bytes keeps count times 40 from overflowing: 400 remaining bytes hold
    // 10 records, so any larger count is refused. This check lets the loop below read without
    // testing each call.
    if(count > view.remaining() / RecordSize)
        return logRefusal(view, "promises " + std::to_string(count) + " points but holds " +
                                    std::to_string(view.remaining() / RecordSize));

    points.reserve(count);
    for(uint32_t i = 0; i < count; ++i)
    {
        // The 40-byte record holds a checkpoint word, x, y, z, key, the point number, 4 unused
        // bytes and then the direction.
        TrackPoint p;
        uint32_t checkpoint = 0;
        view.readU32(checkpoint);
        view.readF32(p.x);
        view.readF32(p.y);
        view.readF32(p.z);
        view.readF32(p.key);
        view.readU32(p.index);
        view.skip(4);
        view.readF32(p.dirX);
        view.readF32(p.dirY);
        view.readF32(p.dirZ);
        // Only z and the z of the direction are negated to reach scene coordinates.
        p.z = -p.z;
        p.dirZ = -p.dirZ;
        // Any value other than 1 means no checkpoint.
        p.checkpoint = checkpoint == 1;
        // Keys are sorted and positions measured: a value that is not a number
        // would break both.
        if(!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) || !std::isfinite(p.key))
        {
            // A bad point drops every point read before it, not just itself.
            points.clear();
            return logRefusal(view, "holds a point " + std::to_string(i) + " that is not a number");
        }
        points.push_back(p);
    }
}

void LLTLoader::makeLapLine(std::vector<TrackPoint> points, bool luge, LapLineLists& line)
{
    // The first point is the start; the others are ordered by how far round the
    // lap they lie. Equal keys keep their file order, so a race is repeatable.
    if(points.size() > 2)
        std::stable_sort(points.begin() + 1, points.end(),
                         [](const TrackPoint& a, const TrackPoint& b) { return a.key < b.key; });

    // The reset leaves no entries of an earlier line behind.
    line = LapLineLists();
    for(const TrackPoint& p : points)
    {
        line.mPositions.emplace_back(p.x, p.y, p.z);
        line.mDirections.emplace_back(p.dirX, p.dirY, p.dirZ);
        line.mKeys.push_back(p.key);
        line.mCheckpoints.push_back(p.checkpoint);
    }

    // The files list the points against the driving direction: turn them round
    // behind the start and count the keys from the start the other way.
    reverseAfterFirst(line.mPositions);
    reverseAfterFirst(line.mDirections);
    reverseAfterFirst(line.mKeys);
    reverseAfterFirst(line.mCheckpoints);
    // Starting at 1 keeps the start's key; e.g. sorted keys 1, 0.1, 0.5, 0.9 reverse to 1, 0.9,
    // 0.5, 0.1 and become 1, 0.1, 0.5, 0.9.
    for(size_t i = 1; i < line.mKeys.size(); ++i)
        line.mKeys[i] = 1.0f - line.mKeys[i];

    if(luge)
    {
        // A line of 133 points or fewer ends with no checkpoint at all.
        std::fill(line.mCheckpoints.begin(), line.mCheckpoints.end(), false);
        if(line.mCheckpoints.size() > LugeCheckpointEntry)
            line.mCheckpoints[LugeCheckpointEntry] = true;
    }
}

bool LLTLoader::readLapLine(const GameState& state, LapLineLists& line) const
{
    const std::string folder = "data/tracks/" + state.getSTRKartwell().getBaseDir(state.mTrackName) + "/graphst";
    FileView view(state.getPFLoaderData(), folder, FileName);
    // Only a missing file stops here; a refused file goes on with no points.
    if(!view.isOpen())
        return false;

    std::vector<TrackPoint> points;
    // readPoints runs and logs even where a built-in line replaces its points; the mineshaft flag
    // is tested first, so it wins if both flags are set.
    readPoints(view, points);
    // These two tracks always use the game's own lines, but only where the
    // track's file exists.
    if(state.mIsMineshaftTrack)
        points = getMineshaftLine();
    else if(state.mIsLugeTrack)
        points = getLugeLine();
    makeLapLine(std::move(points), state.mIsLugeTrack, line);
    return true;
}

void LLTLoader::load(GameState& state, Ogre::SceneManager* sceneManager, bool debug) const
{
    LapLineLists line;
    if(!readLapLine(state, line))
        return;

    // This is cleared before draw, which sets it only for a line of at least one point, so no
    // earlier race's object is left behind.
    state.mLLTDebugObject = nullptr;
    if(debug && sceneManager)
        draw(state, sceneManager, line);

    // Every car object gets the line, racing or not. A line the trackers cannot
    // use still replaces the previous track's.
    const bool pointToPoint = state.mIsLugeTrack;
    // line and sceneManager are captured by reference, and the lambda is called only inside load.
    auto give = [&](KWControllableCar& car) {
        car.getLapUtils().setData(line.mPositions, line.mDirections, line.mKeys, line.mCheckpoints, sceneManager,
                                  pointToPoint, debug);
    };
    // The loops cover every slot of each kind of car, whether or not a car races in it.
    for(unsigned int i = 0; i < GameState::AICarCount; ++i)
        give(state.getAICar(i));
    for(unsigned int i = 0; i < GameState::AICarCount; ++i)
        give(state.getMultiplayerCarAI(i));
    for(unsigned int i = 0; i < GameState::AICarCount; ++i)
        give(state.getMultiplayerCarHuman(i));
    give(state.getPlayerCar());
}

void LLTLoader::draw(GameState& state, Ogre::SceneManager* sceneManager, const LapLineLists& line) const
{
    Ogre::SceneNode* root = sceneManager->getRootSceneNode();
    const std::vector<Ogre::Vector3>& positions = line.mPositions;
    const size_t n = positions.size();

    if(n > 0)
    {
        // A scene manager kept from an earlier race still holds the line's fixed names.
        if(sceneManager->hasManualObject(LineObjectName))
            sceneManager->destroyManualObject(LineObjectName);
        if(sceneManager->hasSceneNode(LineNodeName))
            sceneManager->destroySceneNode(LineNodeName);

        Ogre::ManualObject* object = sceneManager->createManualObject(LineObjectName);
        state.mLLTDebugObject = object;
        Ogre::SceneNode* node =
            root->createChildSceneNode(LineNodeName, Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
        object->begin(LineMaterial, Ogre::RenderOperation::OT_LINE_LIST,
                      Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
        // Each point is paired with the next, and the last wraps to the first, so n points give n
        // segments in a closed loop; a single point gives one zero-length segment.
        for(size_t i = 0; i < n; ++i)
        {
            object->position(positions[i]);
            object->position(positions[(i + 1) % n]);
        }
        object->end();
        object->setCastShadows(false);
        // The track scene shows it once the track's lights are built.
        object->setVisible(false);
        node->attachObject(object);
    }

    for(size_t i = 0; i < n; ++i)
    {
        // mCheckpoints has one entry per position, because makeLapLine fills all the lists from
        // the same points.
        if(!line.mCheckpoints[i])
            continue;
        const std::string name = nextName();
        // The entity and its node share one name, so each checkpoint uses one counter value.
        Ogre::Entity* sphere = sceneManager->createEntity(name, Ogre::SceneManager::PT_SPHERE);
        sphere->setMaterialName(SphereMaterial);
        Ogre::SceneNode* node = root->createChildSceneNode(name);
        node->attachObject(sphere);
        node->setPosition(positions[i]);
        node->setScale(0.1f, 0.1f, 0.1f);
        sphere->setCastShadows(false);
    }

    for(size_t i = 0; i < n; ++i)
    {
        const std::string name = nextName();
        Ogre::ManualObject* object = sceneManager->createManualObject(name);
        Ogre::SceneNode* node = root->createChildSceneNode(name);
        object->begin(LineMaterial, Ogre::RenderOperation::OT_LINE_LIST,
                      Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
        object->position(positions[i]);
        // The tick runs 5 times the direction vector, so its length follows the direction's own
        // length.
        object->position(positions[i] + 5.0f * line.mDirections[i]);
        object->end();
        object->setCastShadows(false);
        node->attachObject(object);
    }
}
