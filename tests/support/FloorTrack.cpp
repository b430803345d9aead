/*
 * Builds a physics-test track with CollisionModels::Builder and hands it to StaticMeshProcesser.
 * The floor is part 0 on terrain 0, and extra triangle i becomes part i+1 on terrain i+1, whose
 * map is named "terrain<i+1>.tra". The 16-entry surface table goes to the track last.
 */
#include "support/FloorTrack.h"

#include <OgreImage.h>

#include <memory>

namespace
{
    // A 1 x 1 single-byte image whose only texel holds the surface index.
    std::shared_ptr<Ogre::Image> oneCell(int surface)
    {
        auto image = std::make_shared<Ogre::Image>(Ogre::PF_R8, 1, 1);
        *image->getData() = static_cast<uint8_t>(surface);
        return image;
    }
}

FloorTrack::FloorTrack(bool mapped, float halfSize, const std::vector<CollisionModels::Triangle>& extra,
                       const std::vector<int>& extraSurfaces)
{
    const float h = halfSize;
    CollisionModels::Builder builder;
    // Both face up: (V2 - V0) x (V1 - V0) along +y.
    builder.addPart({{Ogre::Vector3(-h, 0, -h), Ogre::Vector3(h, 0, -h), Ogre::Vector3(h, 0, h)},
                     {Ogre::Vector3(-h, 0, -h), Ogre::Vector3(h, 0, h), Ogre::Vector3(-h, 0, h)}},
                    0);
    for(size_t i = 0; i < extra.size(); ++i)
        builder.addPart({extra[i]}, static_cast<uint16_t>(i + 1));
    mTrack.initCollision(builder.finish());
    if(mapped)
        mTrack.setTerrainMap("terrain0.tra", oneCell(0));
    // Entry i belongs to extra triangle i; a negative entry leaves that terrain without a map.
    for(size_t i = 0; i < extraSurfaces.size(); ++i)
        if(extraSurfaces[i] >= 0)
            mTrack.setTerrainMap("terrain" + std::to_string(i + 1) + ".tra", oneCell(extraSurfaces[i]));
    // mId equals the entry's index, 0 to 15.
    mTable.resize(16);
    for(uint8_t i = 0; i < 16; ++i)
        mTable[i].mId = i;
    setSurfaceValues({0.01f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f});
}

void FloorTrack::setSurfaceValues(const float (&values)[6])
{
    for(TerrainData& surface : mTable)
        for(int k = 0; k < 6; ++k)
            surface.mValues[k] = values[k];
    // The whole table is passed again after every change of values.
    mTrack.setTerrainData(mTable);
}
