// The made-up models of the sample data and what goes with them: the desert
// track (a ring road between solid walls on sand, over a hill and through a
// tunnel, its textures, terrain names and maps),
// a small car for every car, built around the wheels its parameter files give
// (five parts, skins of their own colour per character, suspension points) and
// the direction arrow. Flat colours and simple shapes only.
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

    // A car's wheels as its parameter files place them: in the body's space of
    // the scene (x right, y up, forward -z, the centre of gravity at the origin),
    // in wheel order: 0 back right, 1 back left, 2 front right, 3 front left.
    struct CarWheels
    {
        Point position[4];
        float radius[4];
    };
    // Read from a car's "params.str" text ("wheelbase back", "wheelbase front",
    // "wheel radii"), as the game's set-up reads them.
    CarWheels carWheels(const std::string& paramsText);
    // The light sample cars'.
    std::vector<Point> carWheelPositions();
    // What the sample cars' files give every wheel; the start records stand
    // the cars on the road by it.
    constexpr float CarWheelRadius = 0.35f;

    std::string desertTrackModel();
    // A small car around its wheels: a body and a cabin (part 4) and four wheels
    // (parts 3 to 0 for wheels 0 to 3, each about its own centre).
    std::string carModel(const CarWheels& wheels);
    std::string arrowModel();
    // Per wheel the body's corners above it, the first list for wheel 3.
    std::string carSuspension(const CarWheels& wheels);

    // The catalogue keys the models need: the track's "de2 filename", each
    // car's "base directory", "de2 filename" and "texture name".
    void addCatalogueKeys(IniText& kartwell);

    // Every model, texture, terrain map and suspension file into "data.pf".
    void add(PFWriter& data);
}
