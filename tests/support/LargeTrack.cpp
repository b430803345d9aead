/*
 * Builds the benchmark track. model takes the fixtures' large model, gives it 30 numbered texture
 * and terrain names, assigns terrains in runs of triangles and rebuilds each tree and the view.
 * The constructor writes that model, reads it back through the game's reader and drops vertical
 * rays at random spots, keeping the hits as surface points.
 */
#include "support/LargeTrack.h"

#include "scene/CollisionDetection.h"
#include "state/FileView.h"
#include "support/LogCapture.h"
#include "support/ModelFixtures.h"
#include "writers/DE2Writer.h"

#include <random>
#include <string>

DE2Writer::Model LargeTrack::model(size_t triangles)
{
    DE2Writer::Model model = ModelFixtures::largeModel(triangles);
    model.textureNames.clear();
    model.terrainNames.clear();
    for(int t = 0; t < LargeTrack::TerrainCount; ++t)
    {
        model.textureNames.push_back("Textures\\Surface" + std::to_string(t) + ".bmp");
        model.terrainNames.push_back("surface" + std::to_string(t) + ".tra");
    }
    for(DE2Writer::Part& part : model.parts)
    {
        for(size_t j = 0; j < part.triangles.size(); ++j)
            part.triangles[j].name = static_cast<uint16_t>(j / 64 % LargeTrack::TerrainCount);
        part.tree = DE2Writer::splitTree(model.vertices, part.triangles);
    }
    model.view = DE2Writer::flatView(model.vertices, model.parts);
    return model;
}

LargeTrack::LargeTrack(size_t triangles)
{
    LogCapture::ensureEngineLog();
    FileView view(DE2Writer::build(model(triangles)), "track.de2");
    DE2::readDE2(view, file);
    CollisionDetection collision;
    collision.init(file);
    // The track's extent is the box of the view hierarchy's top node.
    const DE2::AABB& box = file.mViewHierarchy[0].mChildren[0].mBox;
    // A fixed seed gives the same points on every run.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> x(box.mMin.x, box.mMax.x), z(box.mMin.z, box.mMax.z);
    while(points.size() < 1024)
    {
        Ogre::Vector3 hit;
        int32_t part, triangle;
        // Rays start 5 above the box and reach 5 below it, so every ray spans the whole height.
        // Misses are skipped and the loop draws again.
        const Ogre::Vector3 top(x(random), box.mMax.y + 5.0f, z(random));
        if(collision.performPointCollisionDetection(Ogre::Ray(top, Ogre::Vector3(0, box.mMin.y - top.y - 5.0f, 0)), hit,
                                                    part, triangle))
            points.push_back(hit);
    }
}

const LargeTrack& LargeTrack::track80k()
{
    // Built once, on the first call, and kept until the program ends.
    static const LargeTrack track(80000);
    return track;
}
