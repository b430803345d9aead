/*
 * Reads a track's exclusion file, in which each group is a count line followed by five lines per
 * box, into Exclusion records in scene axes and stores them in the game state. load opens the file
 * and calls read, which builds each box through makeExclusion; draw runs only with debug and
 * outlines every box with lines. A failed read leaves the track with no groups, not with the
 * groups read before the failure. Scene names come from a prefix and a counter that all draws of
 * one loader share.
 */
#include "formats/ExclusionLoader.h"

#include "state/FileView.h"
#include "state/GameLog.h"
#include "state/GameState.h"

#include <OgreLogManager.h>
#include <OgreManualObject.h>
#include <OgreMatrix3.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <cstdio>

namespace
{
    const char* const BoxMaterial = "BaseWhite";

    void logBoxesRefused(const FileView& view, const std::string& why)
    {
        logCritical("ExclusionLoader::load", view.getName() + " " + why + "; the exclusion boxes are not used");
    }

    // The box's orientation in the scene: the file's rotation as an angle about
    // an axis, the axis carried into the scene's axes.
    Ogre::Quaternion sceneOrientation(const Ogre::Matrix4& transform)
    {
        // ToAngleAxis takes the rotation part of the transform; the axis (x, y, z) becomes (-x,
        // -z, y) and the angle is kept.
        Ogre::Radian angle;
        Ogre::Vector3 axis;
        Ogre::Quaternion(transform.linear()).ToAngleAxis(angle, axis);
        return Ogre::Quaternion(angle, Ogre::Vector3(-axis.x, -axis.z, axis.y));
    }
}

ExclusionLoader::ExclusionLoader() : mNamePrefix("Scene/Node/Exclusion/Name"), mNameCounter(1)
{
}

std::string ExclusionLoader::nextName() const
{
    // The counter is mutable, so a const loader still hands out a new name on each call; the first
    // name is the prefix followed by 1.
    return mNamePrefix + std::to_string(mNameCounter++);
}

Exclusion ExclusionLoader::makeExclusion(const float (&min)[3], const float (&max)[3], const float (&t)[12],
                                         float falloff, float minExclude)
{
    Exclusion box;
    // The file's boxes stand with z up: y and z change places.
    box.mMin = Ogre::Vector3(min[0], min[2], min[1]);
    box.mMax = Ogre::Vector3(max[0], max[2], max[1]);
    box.mFalloff = falloff;
    box.mMinExclude = minExclude;
    box.mInverseFalloff = 1.0f / falloff;
    // Matrix4 takes its values row by row, so t[0..2] form the first column of the rotation,
    // t[3..5] the second and t[6..8] the third; the translation is (-t[9], -t[11], t[10]), e.g.
    // t[9]=2, t[10]=3, t[11]=5 give (-2, -5, 3).
    box.mTransform = Ogre::Matrix4(t[0], t[3], t[6], -t[9],
                                   t[1], t[4], t[7], -t[11],
                                   t[2], t[5], t[8], t[10],
                                   0.0f, 0.0f, 0.0f, 1.0f);

    const Ogre::Quaternion q = sceneOrientation(box.mTransform);
    Ogre::Matrix4 placement;
    // The placement rotates by q after moving by the file translation, the same chain draw builds
    // from its two nodes; its inverse maps scene points into the frame where mMin and mMax hold.
    placement.makeTransform(q * Ogre::Vector3(-t[9], -t[11], t[10]), Ogre::Vector3::UNIT_SCALE, q);
    box.mInverseTransform = placement.inverse();
    return box;
}

bool ExclusionLoader::read(FileView& view, std::vector<LightEclusion>& groups)
{
    // On failure the groups read so far stay in the list; load then discards them.
    groups.clear();
    std::string line;
    // Groups run to the first line that does not begin with a number, or to the file's end.
    while(view.readLine(line))
    {
        int count = 0;
        // sscanf skips leading blanks; a count of zero or less adds an empty group.
        if(std::sscanf(line.c_str(), "%d", &count) != 1)
            break;
        LightEclusion group;
        // Boxes are added as they are read: a count the file does not hold ends
        // at the file's end, not in a huge list.
        for(int b = 0; b < count; ++b)
        {
            float min[3] = {}, max[3] = {}, trans[12] = {}, falloff = 0.0f, minExclude = 0.0f;
            const std::string where = " box " + std::to_string(b + 1) + " of group " + std::to_string(groups.size() + 1);
            // All five lines are read before any is parsed, so running out of lines is reported
            // apart from a line of the wrong form.
            std::string lines[5];
            for(std::string& l : lines)
                if(!view.readLine(l))
                {
                    logBoxesRefused(view, "ends inside" + where);
                    return false;
                }
            float* t = trans;
            // && stops at the first line that fails. A literal comma must follow each number
            // directly; blanks may come after a comma but not before it.
            const bool matched =
                std::sscanf(lines[0].c_str(), "Min : %f,%f,%f", &min[0], &min[1], &min[2]) == 3 &&
                std::sscanf(lines[1].c_str(), "Max : %f,%f,%f", &max[0], &max[1], &max[2]) == 3 &&
                std::sscanf(lines[2].c_str(), "Trans : %f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f", &t[0], &t[1], &t[2], &t[3],
                            &t[4], &t[5], &t[6], &t[7], &t[8], &t[9], &t[10], &t[11]) == 12 &&
                std::sscanf(lines[3].c_str(), "Falloff : %f", &falloff) == 1 &&
                std::sscanf(lines[4].c_str(), "Min exclude : %f", &minExclude) == 1;
            if(!matched)
            {
                logBoxesRefused(view, "holds a line of an unknown form in" + where);
                return false;
            }
            group.mExclusions.push_back(makeExclusion(min, max, trans, falloff, minExclude));
        }
        groups.push_back(std::move(group));
    }
    return true;
}

void ExclusionLoader::load(GameState& state, Ogre::SceneManager* sceneManager, bool debug) const
{
    const STRKartwell& catalogue = state.getSTRKartwell();
    FileView view(state.getPFLoaderData(), "data/tracks/" + catalogue.getBaseDir(state.mTrackName),
                  catalogue.getExclusionFile(state.mTrackName));
    // A track without a usable file has no boxes, never the previous track's.
    std::vector<LightEclusion> groups;
    if(view.isOpen() && !read(view, groups))
        groups.clear();
    state.mLightExclusions = std::move(groups);
    if(debug && sceneManager)
        draw(sceneManager, state.mLightExclusions);
}

void ExclusionLoader::draw(Ogre::SceneManager* sceneManager, const std::vector<LightEclusion>& groups) const
{
    for(const LightEclusion& group : groups)
    {
        for(const Exclusion& box : group.mExclusions)
        {
            // Each box takes two names: one for the object, which its placement node reuses, and
            // one for the turning node.
            const std::string objectName = nextName();
            Ogre::ManualObject* object = sceneManager->createManualObject(objectName);
            Ogre::SceneNode* turn = sceneManager->getRootSceneNode()->createChildSceneNode(
                nextName(), Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
            Ogre::SceneNode* place = turn->createChildSceneNode(objectName);

            const Ogre::Vector3& lo = box.mMin;
            const Ogre::Vector3& hi = box.mMax;
            object->begin(BoxMaterial, Ogre::RenderOperation::OT_LINE_LIST,
                          Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
            for(int axis = 0; axis < 3; ++axis)
            {
                // The four edges along this axis.
                for(int corner = 0; corner < 4; ++corner)
                {
                    Ogre::Vector3 from, to;
                    // a and b are the other two axes; e.g. axis 0 gives a=1 and b=2, and corner 3
                    // takes hi on both, the edge from (lo.x, hi.y, hi.z) to (hi.x, hi.y, hi.z).
                    // This gives twelve edges and 24 vertices.
                    const int a = (axis + 1) % 3, b = (axis + 2) % 3;
                    from[axis] = lo[axis];
                    to[axis] = hi[axis];
                    from[a] = to[a] = (corner & 1) ? hi[a] : lo[a];
                    from[b] = to[b] = (corner & 2) ? hi[b] : lo[b];
                    object->position(from);
                    object->position(to);
                }
            }
            object->end();
            object->setCastShadows(false);

            place->attachObject(object);
            // The turning parent at the origin rotates this position too, so the box lands at q
            // times the translation, as in makeExclusion.
            place->setPosition(box.mTransform.getTrans());
            turn->setOrientation(sceneOrientation(box.mTransform));
        }
    }
}
