// The made-up models of the sample data and what goes with them: the desert
// track (a ring road with walls on sand, its textures, terrain names and maps),
// one car shape for every car (five parts, skins per character, suspension
// points) and the direction arrow. Flat colours and simple shapes only.
// The lap line, AI paths and start records of the desert track are written
// elsewhere; they can rely on the road's geometry given here.
#pragma once

#include <string>
#include <vector>

class IniText;
class PFWriter;

namespace SampleModels
{
    // The desert track's road, in the older game's file coordinates (the scene
    // has z negated): a ring about the origin at height 0.
    constexpr float RoadRadius = 120.0f;      // of the centre line
    constexpr float RoadHalfWidth = 10.0f;
    constexpr float WallHeight = 2.0f;        // walls stand at both edges of the road
    constexpr unsigned int RoadSegments = 32;
    constexpr unsigned int TrackLightCount = 5;   // light 0 the global light (range 20,000), then four lamps
    constexpr float MesaHeight = 25.0f;           // the tallest thing of the track: a mesa inside the ring
    // Parts 0 to 3: a quarter of the ring each (road, walls, sand); part 4: the
    // mesa and the lamp posts.

    struct Point
    {
        float x, y, z;
    };

    // Points of the road's centre line at height 0, one per segment start, in
    // driving order (counter-clockwise seen from above in the scene), file coordinates.
    std::vector<Point> desertCentreLine();

    // Where the car shape expects its wheels, in car space of the scene (x right,
    // y up, forward -z): wheels 0 and 1 at the back (left, right), 2 and 3 at the
    // front (left, right). The body is centred on the car's origin.
    std::vector<Point> carWheelPositions();
    constexpr float CarWheelRadius = 0.35f;

    std::string desertTrackModel();
    std::string carModel();
    std::string arrowModel();
    std::string carSuspension();

    // The catalogue keys the models need: the track's "de2 filename", each
    // car's "base directory", "de2 filename" and "texture name".
    void addCatalogueKeys(IniText& kartwell);

    // Every model, texture, terrain map and suspension file into "data.pf".
    void add(PFWriter& data);
}
