/*
 * Builds collision models straight into the reader's file records for tests. Builder::addPart
 * appends a part, gives its triangles' corners fresh vertices and makes a tree whose root has one
 * leaf per triangle, each leaf box exactly its triangle's box. finish wraps one leaf per part,
 * boxed by that part's root, under a single top node. Every addPart call must come before finish,
 * which reads each part's tree. sampleTrack instead reads the sample desert model through the
 * game's reader.
 */
#include "support/CollisionModels.h"

#include "SampleModels.h"
#include "state/FileView.h"

#include <stdexcept>

namespace CollisionModels
{
    // Needs at least one point, since the first is read before the loop. Example: (0,5,0) and
    // (2,1,-3) give min (0,1,-3) and max (2,5,0).
    DE2::AABB boxOf(std::initializer_list<Ogre::Vector3> points)
    {
        DE2::AABB box;
        box.mMin = box.mMax = *points.begin();
        for(const Ogre::Vector3& p : points)
        {
            box.mMin.makeFloor(p);
            box.mMax.makeCeil(p);
        }
        return box;
    }

    int Builder::addPart(const std::vector<Triangle>& triangles, uint16_t terrain, bool rootLeaf)
    {
        // The three texture coordinates are made on the first part only, and corner c of every
        // triangle uses entry c.
        if(mFile.mUVs.empty())
        {
            mFile.mUVs.resize(3);
            mFile.mUVs[1].u = 1.0f;
            mFile.mUVs[2].v = 1.0f;
        }
        DE2::DE2_Part part;
        DE2::DE2_CollisionInfo root;
        for(size_t i = 0; i < triangles.size(); ++i)
        {
            DE2::DE2_Triangle t;
            for(int c = 0; c < 3; ++c)
            {
                const Ogre::Vector3& p = triangles[i][c];
                mFile.mVertices.push_back({p.x, p.y, p.z});
                t.vertex[c] = static_cast<uint16_t>(mFile.mVertices.size() - 1);
                t.texCoord[c] = static_cast<uint16_t>(c);
            }
            t.name = terrain;
            part.mTriangles.push_back(t);
            DE2::DE2_CollisionInfo leaf;
            leaf.mBox = boxOf({triangles[i][0], triangles[i][1], triangles[i][2]});
            leaf.mLeaf = static_cast<int32_t>(i);
            // The root box grows as the union of every leaf box so far.
            root.mBox = i == 0 ? leaf.mBox : boxOf({root.mBox.mMin, root.mBox.mMax, leaf.mBox.mMin, leaf.mBox.mMax});
            root.mChildren.push_back(leaf);
        }
        // The root collapses into leaf 0 only for a single triangle; with more triangles rootLeaf
        // changes nothing.
        if(rootLeaf && root.mChildren.size() == 1)
        {
            root.mLeaf = 0;
            root.mChildren.clear();
        }
        part.mTriangleCount = static_cast<uint32_t>(part.mTriangles.size());
        mFile.mParts.push_back(part);
        mFile.mCollisionTrees.push_back(root);
        // Pads the names so that index `terrain` exists: terrain 2 on an empty list adds
        // terrain0.tra, terrain1.tra and terrain2.tra.
        while(mFile.mTerrainNames.size() <= terrain)
            mFile.mTerrainNames.push_back("terrain" + std::to_string(mFile.mTerrainNames.size()) + ".tra");
        mFile.mTextureNames = mFile.mTerrainNames;
        mFile.mPartCount = static_cast<uint32_t>(mFile.mParts.size());
        return static_cast<int>(mFile.mParts.size() - 1);
    }

    DE2::DE2_File squareTrack(float floor, float top)
    {
        Builder builder;
        builder.addPart({{{{-100, floor, -100}, {100, floor, 100}, {100, floor, -100}}},
                         {{{-100, floor, -100}, {-100, floor, 100}, {100, floor, 100}}}});
        builder.addPart({{{{0, floor, 0}, {0, top, 1}, {0, floor, 1}}}});
        return builder.finish();
    }

    DE2::DE2_File Builder::finish() const
    {
        // Works on a copy, so the builder can still take more parts after finishing.
        DE2::DE2_File file = mFile;
        DE2::DE2_CollisionInfo top;
        for(size_t p = 0; p < file.mParts.size(); ++p)
        {
            DE2::DE2_CollisionInfo leaf;
            leaf.mBox = file.mCollisionTrees[p].mBox;
            leaf.mLeaf = static_cast<int32_t>(p);
            top.mBox = p == 0 ? leaf.mBox : boxOf({top.mBox.mMin, top.mBox.mMax, leaf.mBox.mMin, leaf.mBox.mMax});
            top.mChildren.push_back(leaf);
        }
        file.mViewHierarchy.assign(1, DE2::DE2_CollisionInfo());
        file.mViewHierarchy.front().mChildren.push_back(top);
        return file;
    }

    DE2::DE2_File sampleTrack()
    {
        FileView view(SampleModels::desertTrackModel(), "desert.de2");
        DE2::DE2_File file;
        if(!DE2::readDE2(view, file))
            throw std::runtime_error("the sample track does not read");
        return file;
    }
}
