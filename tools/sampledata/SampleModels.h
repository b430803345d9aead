// The made-up models of the sample data and what goes with them: the desert
// track (a ring road between solid walls on sand, over a hill and through a
// tunnel, its textures, terrain names and maps),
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
    constexpr float WallHeight = 2.0f;        // walls stand at both edges of the road, above it
    constexpr float WallThickness = 0.5f;     // outside the road's width
    constexpr unsigned int RoadSegments = 32;         // points of the centre line (and the lap line)
    constexpr unsigned int MeshSubdivision = 8;       // road pieces between two of them
    // The hill: the road climbs from angle HillStart to HillHeight at the far
    // side (angle pi) and comes down again by HillEnd; level elsewhere.
    constexpr float HillStart = 1.5707963f;
    constexpr float HillEnd = 4.712389f;
    constexpr float HillHeight = 6.0f;
    // The tunnel: its walls rise to TunnelHeight and a roof covers the road
    // between these angles (on level ground, before the start line).
    constexpr float TunnelStart = 5.0f;
    constexpr float TunnelEnd = 5.5f;
    constexpr float TunnelHeight = 6.0f;
    constexpr float TunnelRoof = 0.5f;
    constexpr unsigned int TrackLightCount = 5;   // light 0 the global light (range 20,000), then four lamps
    constexpr float MesaHeight = 25.0f;           // the tallest thing of the track: a mesa inside the ring
    // Parts 0 to 3: a quarter of the ring each (road, walls, sand); part 4: the
    // mesa, the lamp posts and the tunnel's roof and portals.

    // The road's height at an angle of the ring (counter-clockwise seen from
    // above in the scene, 0 on the +x axis).
    float roadHeight(float angle);
    bool inTunnel(float angle);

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
