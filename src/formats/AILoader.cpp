/*
 * Loads the computer drivers of a race from per-slot network files and driving-line files, and
 * hands them to the race's computer cars. load calls readSlots, which opens "slotN" and "recN" in
 * the track's strength folder for each of the twelve slots. It reads them with readSlotFile and
 * readPathFile. A short network file resets its record, and a failed path file leaves that
 * record's points empty. DrivingLine gathers a path's blocks, and the random generator perturbs
 * the first network value of each slot. A mutable counter gives every debug scene object a unique
 * name.
 */
#include "formats/AILoader.h"

#include "rules/MinStdRandom.h"
#include "rules/Randomizer.h"
#include "state/FileView.h"
#include "state/GameLog.h"
#include "state/GameState.h"
#include "vehicles/KWAICar.h"

#include <OgreEntity.h>
#include <OgreLogManager.h>
#include <OgreManualObject.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <deque>

namespace
{
    // Ogre's built-in unlit white material, shared by every debug sphere and line.
    const char* const DebugMaterial = "BaseWhiteNoLighting";
    // Between the network slots and the three values: tables the driver does not use.
    constexpr size_t SkippedBeforeValues = 2 * 192 + 5 * 48 + 3 * 12 + 4;

    // Every read failure is logged as critical with the file's name, followed by the note that the
    // file is not used.
    void logProblem(const char* method, const FileView& view, const std::string& why)
    {
        logCritical(std::string("AILoader::") + method, view.getName() + " " + why + "; not used");
    }

    // Reads three floats and negates z to move from the file's axes to the scene's.
    Ogre::Vector3 readFileVector(FileView& view)
    {
        Ogre::Vector3 v;
        view.readF32(v.x);
        view.readF32(v.y);
        view.readF32(v.z);
        return Ogre::Vector3(v.x, v.y, -v.z);
    }

    // The driving line while its blocks are read: every block turns the whole
    // line round behind its first point. Keeping the turn as a flag instead of
    // moving the points keeps a file of many small blocks from taking for ever.
    class DrivingLine
    {
    public:
        explicit DrivingLine(const std::vector<AIData>& points)
        {
            for(const AIData& p : points)
                append(p);
        }

        // Zero until the first point arrives, because the first point is held apart from the
        // deque.
        size_t size() const { return mHasFirst ? mRest.size() + 1 : 0; }

        // New points always go to the logical end. While reversed, the logical order runs from the
        // deque's back to its front, so pushing to the front appends after the points already
        // there.
        void append(const AIData& p)
        {
            if(!mHasFirst)
            {
                mFirst = p;
                mHasFirst = true;
            }
            else if(mReversed)
                mRest.push_front(p);
            else
                mRest.push_back(p);
        }

        // Reverses the logical order of every point but the first in constant time; two calls
        // restore the order.
        void reverseAfterFirst() { mReversed = !mReversed; }

        // Index 0 is always the first point. In reversed mode index i counts from the deque's
        // back, so at(1) is the deque's last element and at(size() - 1) is its first.
        AIData& at(size_t i)
        {
            if(i == 0)
                return mFirst;
            return mReversed ? mRest[mRest.size() - i] : mRest[i - 1];
        }

        // Copies the points out in logical order, so any pending reversal takes effect here.
        std::vector<AIData> points()
        {
            std::vector<AIData> result;
            result.reserve(size());
            for(size_t i = 0; i < size(); ++i)
                result.push_back(at(i));
            return result;
        }

    private:
        bool mHasFirst = false;
        AIData mFirst;
        std::deque<AIData> mRest;
        bool mReversed = false;
    };
}

// Uses the run-wide Randomizer instance as the generator.
AILoader::AILoader() : AILoader(Randomizer::GetInstance())
{
}

// Debug object names begin at the prefix plus 1.
AILoader::AILoader(MinStdRandom& random) : mNamePrefix("Scene/Node/AI/Name"), mNameCounter(1), mRandom(&random)
{
}

// Const, yet it advances the mutable counter. Each call therefore gives a new name, such as
// "Scene/Node/AI/Name1" and then "Scene/Node/AI/Name2", even when the same record is drawn again.
std::string AILoader::nextName() const
{
    return mNamePrefix + std::to_string(mNameCounter++);
}

// Every value other than Advanced, Expert or Insane falls to "chareasy".
std::string AILoader::getStrengthFolder(int strength)
{
    switch(strength)
    {
    case Advanced: return "charmedium";
    case Expert: return "charhard";
    case Insane: return "charinsane";
    default: return "chareasy";
    }
}

// After a 32-byte header the file holds the slots of 39 floats each, five tables of 31 floats, the
// skipped bytes, three floats, and finally six 32-bit links per slot.
bool AILoader::readSlotFile(FileView& view, AIWhole& record) const
{
    uint32_t count = 0;
    // The header is 8 skipped bytes, the slot count and 20 more skipped bytes, 32 bytes in all.
    // The size check below subtracts them, and the log message adds them back.
    if(!view.skip(8) || !view.readU32(count) || !view.skip(20))
    {
        logProblem("readSlotFile", view, "ends inside its header");
        return false;
    }
    // The whole file is checked against its slot count before anything is made.
    const uint64_t needed = SlotFileFixedSize - 32 + 180ull * count;
    if(needed > view.remaining())
    {
        logProblem("readSlotFile", view,
                   "has " + std::to_string(count) + " slots but only " + std::to_string(view.remaining() + 32) +
                       " bytes");
        return false;
    }

    // Every list is sized before any read. The reads below go unchecked because the size test has
    // already proved that their bytes are there.
    record.mSlots.assign(count, std::vector<float>(AIWhole::SlotSize));
    record.mLinks.assign(count, std::vector<uint32_t>(AIWhole::LinkSize));
    record.mTables.assign(AIWhole::TableCount, std::vector<float>(AIWhole::TableSize));
    for(std::vector<float>& slot : record.mSlots)
    {
        for(float& value : slot)
            view.readF32(value);
        // Each driver of a slot starts a little differently, in [-1, 1).
        slot[0] += 2.0f * mRandom->uniform() - 1.0f;
    }
    for(std::vector<float>& table : record.mTables)
        for(float& value : table)
            view.readF32(value);
    view.skip(SkippedBeforeValues);
    view.readF32(record.mValues.x);
    view.readF32(record.mValues.y);
    view.readF32(record.mValues.z);
    for(std::vector<uint32_t>& link : record.mLinks)
        for(uint32_t& value : link)
            view.readU32(value);
    return true;
}

// The 36-byte header is 4 skipped bytes, the driver mode and seven float parameters. The line
// starts from the record's existing points, and readSlots passes an empty record.
bool AILoader::readPathFile(FileView& view, AIWhole& record)
{
    if(view.remaining() < PathHeaderSize)
    {
        logProblem("readPathFile", view, "ends inside its header");
        return false;
    }
    uint32_t mode = 0;
    std::array<float, AIWhole::DriverParameterCount> parameters{};
    view.skip(4);
    view.readU32(mode);
    for(float& value : parameters)
        view.readF32(value);

    // A half turn about the vertical axis, applied to directions once each block has been read.
    static const Ogre::Quaternion turn(Ogre::Radian(Ogre::Math::PI), Ogre::Vector3::UNIT_Y);
    DrivingLine line(record.mPoints);
    // Blocks run to a flag of 0; a file may also simply end where a flag would be.
    while(!view.eof())
    {
        uint32_t flag = 0, count = 0;
        if(!view.readU32(flag))
        {
            logProblem("readPathFile", view, "ends inside a block flag");
            return false;
        }
        if(flag == 0)
            break;
        if(!view.readU32(count))
        {
            logProblem("readPathFile", view, "ends inside a block's point count");
            return false;
        }
        // Dividing the remaining bytes by 36 instead of multiplying the count keeps a huge count
        // from overflowing.
        if(count > view.remaining() / PathPointSize)
        {
            logProblem("readPathFile", view,
                       "promises " + std::to_string(count) + " points but holds " +
                           std::to_string(view.remaining() / PathPointSize));
            return false;
        }
        for(uint32_t i = 0; i < count; ++i)
        {
            AIData point;
            point.mPosition = readFileVector(view);
            point.mDirection = readFileVector(view);
            point.mWeights = readFileVector(view);
            line.append(point);
        }
        // Each block reverses every point behind the first, including the points just appended, so
        // the new block now follows the first point directly.
        line.reverseAfterFirst();
        // Turns the directions of the first count points of the line as it now stands, with index
        // 0 always being the fixed first point.
        for(uint32_t i = 0; i < count; ++i)
            line.at(i).mDirection = turn * line.at(i).mDirection;
    }
    // Only a fully read file replaces the points, the mode and the parameters. Every failure
    // returns before this and leaves the record as it was.
    record.mPoints = line.points();
    record.mDriverMode = mode;
    record.mDriverParameters = parameters;
    return true;
}

// The folder is "data/tracks/", then the track's base directory, then "/ai/" and the strength
// folder, for example ending in "/ai/charhard" for Expert.
std::vector<AIWhole> AILoader::readSlots(const GameState& state, Ogre::SceneManager* sceneManager, bool debug) const
{
    const std::string folder = "data/tracks/" + state.getSTRKartwell().getBaseDir(state.mTrackName) + "/ai/" +
                               getStrengthFolder(state.mAIStrength);
    std::vector<AIWhole> records(SlotCount);
    for(unsigned int s = 0; s < SlotCount; ++s)
    {
        AIWhole& record = records[s];
        FileView slotView(state.getPFLoaderData(), folder, "slot" + std::to_string(s));
        // A missing network file leaves the record empty and writes no log. Only an open but short
        // file, which may already have filled some lists, is reset here.
        if(slotView.isOpen() && !readSlotFile(slotView, record))
            record = AIWhole();

        FileView pathView(state.getPFLoaderData(), folder, "rec" + std::to_string(s));
        if(!pathView.isOpen())
            continue;
        // Read into a separate record so that a failed path file leaves this record's network data
        // untouched.
        AIWhole path;
        if(!readPathFile(pathView, path))
            continue;
        record.mPoints = std::move(path.mPoints);
        record.mDriverMode = path.mDriverMode;
        record.mDriverParameters = path.mDriverParameters;
        // Only a slot whose path file was fully read is drawn.
        if(debug && sceneManager)
            draw(sceneManager, record);
    }
    return records;
}

std::vector<AIWhole> AILoader::load(GameState& state, Ogre::SceneManager* sceneManager, bool debug) const
{
    std::vector<AIWhole> records = readSlots(state, sceneManager, debug);
    // Each car's slot number indexes the records directly. An out-of-range slot is logged and that
    // car is skipped, while the cars after it are still handled.
    for(unsigned int i = 0; i < state.getAICountInRace(); ++i)
    {
        KWAICar& car = state.getAICar(i);
        const uint32_t slot = car.getSlotIndex();
        if(slot >= SlotCount)
        {
            logCritical("AILoader::load", "computer car " + std::to_string(i) + " has the AI slot " +
                std::to_string(slot) + ", not 0 to 11; it gets no path");
            continue;
        }
        car.setAIData(records[slot], sceneManager, debug);
    }
    return records;
}

// For each point this draws a sphere scaled to a tenth and a two-segment line list, showing its
// direction and its weights 15 units long. It then draws one closed loop through all the points.
// Each object takes a fresh name from nextName.
void AILoader::draw(Ogre::SceneManager* sceneManager, const AIWhole& record) const
{
    const std::vector<AIData>& points = record.mPoints;
    if(points.empty())
        return;
    Ogre::SceneNode* root = sceneManager->getRootSceneNode();
    for(const AIData& point : points)
    {
        const std::string sphereName = nextName();
        Ogre::Entity* sphere = sceneManager->createEntity(sphereName, Ogre::SceneManager::PT_SPHERE);
        sphere->setMaterialName(DebugMaterial);
        Ogre::SceneNode* sphereNode = root->createChildSceneNode(sphereName);
        sphereNode->attachObject(sphere);
        sphereNode->setPosition(point.mPosition);
        sphereNode->setScale(0.1f, 0.1f, 0.1f);

        const std::string linesName = nextName();
        Ogre::ManualObject* lines = sceneManager->createManualObject(linesName);
        lines->begin(DebugMaterial, Ogre::RenderOperation::OT_LINE_LIST,
                     Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
        lines->position(point.mPosition);
        lines->position(point.mPosition + 15.0f * point.mDirection);
        lines->position(point.mPosition);
        lines->position(point.mPosition + 15.0f * point.mWeights);
        lines->end();
        root->createChildSceneNode(linesName, Ogre::Vector3::ZERO)->attachObject(lines);
    }

    const std::string pathName = nextName();
    Ogre::ManualObject* path = sceneManager->createManualObject(pathName);
    path->begin(DebugMaterial, Ogre::RenderOperation::OT_LINE_LIST,
                Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    for(size_t i = 0; i < points.size(); ++i)
    {
        path->position(points[i].mPosition);
        // The modulo joins the last point back to the first. A single point gives one zero-length
        // segment.
        path->position(points[(i + 1) % points.size()].mPosition);
    }
    path->end();
    root->createChildSceneNode(pathName, Ogre::Vector3::ZERO)->attachObject(path);
}
