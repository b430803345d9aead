/*
 * Builds the sample data's 3D files (a desert ring track, a car model and suspension for every
 * sample car, and an arrow), plus their textures, surface maps and one skin per character, and
 * adds them all to a PF archive. A ModelBuilder collects triangles in scene coordinates, shares
 * equal vertices, texture coordinates and coloured coordinates through lookup maps, turns each
 * triangle to face a given outward direction, and negates z as it stores vertices. The track is
 * laid out from the road's ring functions (segmentAngle, ring, roadHeight, inTunnel), so the
 * centre line and the mesh agree. Car models and suspensions both come from wheels read out of the
 * cars' parameter text, through the shared carBody box. addCatalogueKeys writes the same model and
 * skin names that add writes as files.
 */
#include "SampleModels.h"

#include "SampleCars.h"
#include "SampleWorld.h"

#include "writers/DE2Writer.h"
#include "writers/PFWriter.h"
#include "writers/STRWriter.h"
#include "writers/SUSWriter.h"
#include "writers/TEXWriter.h"
#include "writers/TRAWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>

namespace SampleModels
{
    namespace
    {
        // Single-precision pi, used for every ring and wheel angle below.
        constexpr float Pi = 3.14159265358979f;
        // Used by both add and addCatalogueKeys, so the catalogue names the files that are
        // actually written.
        const std::string TrackFolder = "desert";
        const std::string TrackModelFile = "desert.de2";
        const std::string CarModelFile = "car.de2";
        const std::string CarSkinName = "skin";

        // A minimal scene vector: subtraction, cross and dot product are all that the facing test
        // in triangle and the arrow's edge normals need.
        struct V3
        {
            float x, y, z;
            V3 operator-(const V3& o) const { return {x - o.x, y - o.y, z - o.z}; }
            V3 cross(const V3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
            float dot(const V3& o) const { return x * o.x + y * o.y + z * o.z; }
        };

        // A rectangle of texture space; uvQuad gives the quad's corners p[0] to p[3] the corners
        // (u0,v0), (u1,v0), (u1,v1), (u0,v1) in that order.
        struct UVRegion
        {
            float u0, v0, u1, v1;
        };

        // Collects a model in scene coordinates and stores it in the file's
        // (z negated), with equal vertices and texture coordinates shared.
        class ModelBuilder
        {
        public:
            // Callers fill header, texture and terrain names and lights directly; parts, vertices
            // and coordinates come through the methods, and build adds the trees and views.
            DE2Writer::Model model;

            // Every triangle added afterwards goes into this part, because triangle appends to
            // model.parts.back(); call it before the first triangle.
            void beginPart() { model.parts.emplace_back(); }

            // Returns the index of (u, v) in model.uvs, appending it only the first time; equality
            // is exact, so values that differ in the last bit get separate entries.
            uint16_t uv(float u, float v)
            {
                const auto key = std::make_tuple(u, v);
                auto it = mUVs.find(key);
                if(it != mUVs.end())
                    return it->second;
                model.uvs.push_back({u, v});
                // Indices are 16 bits wide, so a model can index at most 65,536 distinct entries
                // of each kind.
                return mUVs[key] = static_cast<uint16_t>(model.uvs.size() - 1);
            }

            // The same sharing as uv, but for long coordinates that carry a vertex colour; the
            // kerb stripes and the pillar use it.
            uint16_t coord(float u, float v, uint8_t r, uint8_t g, uint8_t b)
            {
                const auto key = std::make_tuple(u, v, r, g, b);
                auto it = mCoords.find(key);
                if(it != mCoords.end())
                    return it->second;
                DE2Writer::Coord c;
                c.u = u;
                c.v = v;
                c.red = r;
                c.green = g;
                c.blue = b;
                model.longCoords.push_back(c);
                return mCoords[key] = static_cast<uint16_t>(model.longCoords.size() - 1);
            }

            // One triangle whose front (counter-clockwise in the scene) faces `outward`.
            void triangle(V3 p[3], uint16_t t[3], uint16_t flags, uint16_t name, const V3& outward)
            {
                // The cross product of the two edges is the normal of the winding p0, p1, p2; when
                // it points against outward, swapping corners 1 and 2 (and their texture indices)
                // reverses it. Example: (0,0,0), (1,0,0), (0,0,1) gives (1,0,0)×(0,0,1) =
                // (0,-1,0), whose dot with up (0,1,0) is -1, so the corners are swapped.
                if((p[1] - p[0]).cross(p[2] - p[0]).dot(outward) < 0.0f)
                {
                    std::swap(p[1], p[2]);
                    std::swap(t[1], t[2]);
                }
                DE2Writer::Triangle tri;
                for(int k = 0; k < 3; ++k)
                {
                    // Vertices are shared by exact scene position; the facing test above was done
                    // before the conversion to file coordinates.
                    tri.vertex[k] = vertex(p[k]);
                    tri.texCoord[k] = t[k];
                }
                tri.flags = flags;
                tri.name = name;
                model.parts.back().triangles.push_back(tri);
            }

            // Splits the quad along the p[0]–p[2] diagonal and orients each half on its own, so
            // corners may be listed in either direction, but must go round the quad in order.
            void quad(const V3 (&p)[4], const uint16_t (&t)[4], uint16_t flags, uint16_t name, const V3& outward)
            {
                V3 a[3] = {p[0], p[1], p[2]};
                uint16_t ta[3] = {t[0], t[1], t[2]};
                triangle(a, ta, flags, name, outward);
                V3 b[3] = {p[0], p[2], p[3]};
                uint16_t tb[3] = {t[0], t[2], t[3]};
                triangle(b, tb, flags, name, outward);
            }

            // Flags 0; the texture rectangle is stretched over the four corners as in UVRegion.
            void uvQuad(const V3 (&p)[4], const UVRegion& r, uint16_t name, const V3& outward)
            {
                quad(p, {uv(r.u0, r.v0), uv(r.u1, r.v0), uv(r.u1, r.v1), uv(r.u0, r.v1)}, 0, name, outward);
            }

            // An axis-aligned box of six quads with flags 0: the +y face gets the top region, the
            // other five get sides.
            void box(const V3& lo, const V3& hi, const UVRegion& sides, const UVRegion& top, uint16_t name)
            {
                const float x[2] = {lo.x, hi.x}, y[2] = {lo.y, hi.y}, z[2] = {lo.z, hi.z};
                for(int s = 0; s < 2; ++s)
                {
                    // s = 0 builds the low face on each axis, whose outward direction is negative;
                    // s = 1 builds the high face.
                    const float sign = s ? 1.0f : -1.0f;
                    uvQuad({{x[s], y[0], z[0]}, {x[s], y[0], z[1]}, {x[s], y[1], z[1]}, {x[s], y[1], z[0]}}, sides, name,
                           {sign, 0, 0});
                    // The bottom face (y[0]) takes sides and only the top face (y[1]) takes top.
                    uvQuad({{x[0], y[s], z[0]}, {x[1], y[s], z[0]}, {x[1], y[s], z[1]}, {x[0], y[s], z[1]}},
                           s ? top : sides, name, {0, sign, 0});
                    uvQuad({{x[0], y[0], z[s]}, {x[1], y[0], z[s]}, {x[1], y[1], z[s]}, {x[0], y[1], z[s]}}, sides, name,
                           {0, 0, sign});
                }
            }

            // Trees (split down to one triangle a leaf), view hierarchy and one
            // mesh part per part.
            std::string build(bool collisionTrees)
            {
                // Without collision trees (the cars and the arrow) parts keep whatever tree they
                // were created with.
                for(DE2Writer::Part& part : model.parts)
                    if(collisionTrees)
                        part.tree = DE2Writer::splitTree(model.vertices, part.triangles);
                // View and mesh parts are made after all parts exist, since both take the whole
                // part list.
                model.view = DE2Writer::flatView(model.vertices, model.parts);
                model.meshParts = DE2Writer::meshPartPerPart(model.parts.size());
                return DE2Writer::build(model);
            }

        private:
            // Shares vertices by exact scene position and stores them in file coordinates, with z
            // negated.
            uint16_t vertex(const V3& scene)
            {
                const auto key = std::make_tuple(scene.x, scene.y, scene.z);
                auto it = mVertices.find(key);
                if(it != mVertices.end())
                    return it->second;
                model.vertices.push_back({scene.x, scene.y, -scene.z});
                return mVertices[key] = static_cast<uint16_t>(model.vertices.size() - 1);
            }

            // All three maps are keyed by exact float values; each holds the index of the first
            // entry made for its key.
            std::map<std::tuple<float, float, float>, uint16_t> mVertices;
            std::map<std::tuple<float, float>, uint16_t> mUVs;
            std::map<std::tuple<float, float, uint8_t, uint8_t, uint8_t>, uint16_t> mCoords;
        };

        // A point of the ring at angle a, counter-clockwise seen from above.
        V3 ring(float radius, float a, float y = 0.0f)
        {
            // Angle 0 lies on +x and angle pi/2 on -z, hence counter-clockwise from above.
            // Example: radius 10 at a = pi/2 gives about (0, y, -10).
            return {radius * std::cos(a), y, -radius * std::sin(a)};
        }

        float segmentAngle(unsigned int i)
        {
            // i is taken modulo RoadSegments, so i = RoadSegments gives angle 0 again and closes
            // the ring.
            return 2.0f * Pi * static_cast<float>(i % RoadSegments) / static_cast<float>(RoadSegments);
        }

        // Each value indexes the track model's textureNames and terrainNames, which are listed in
        // this same order.
        enum TrackName : uint16_t
        {
            Road = 0,
            Sand = 1,
            Wall = 2,
            Concrete = 3
        };

        uint32_t rgb(uint8_t r, uint8_t g, uint8_t b)
        {
            // Packs an opaque 0xAARRGGBB pixel; rgb(200, 60, 40) is 0xFFC83C28.
            return 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
        }

        std::string folderOfCar(const std::string& carId)
        {
            // Falls back to the id itself when no sample car has that id.
            for(const SampleWorld::Car& car : SampleWorld::cars())
                if(car.id == carId)
                    return car.folder;
            return carId;
        }

        // A body colour per character, spread round the colour wheel.
        uint32_t characterColour(size_t index)
        {
            // Steps of 7 out of 32 go round the wheel, and 7 and 32 share no factor, so the first
            // 32 characters get distinct hues. hue lies in [0, 6); its whole part picks the
            // sextant and f the blend. Example: index 1 gives hue 1.3125, case 1, f = 0.3125 and
            // colour (177, 240, 40).
            const float hue = static_cast<float>(index * 7 % 32) / 32.0f * 6.0f;
            const float f = hue - std::floor(hue);
            // Maps 0..1 to 40..240, keeping every channel away from pure black and white.
            const auto c = [](float v) { return static_cast<uint8_t>(40.0f + 200.0f * v); };
            switch(static_cast<int>(hue))
            {
            case 0: return rgb(c(1), c(f), c(0));
            case 1: return rgb(c(1 - f), c(1), c(0));
            case 2: return rgb(c(0), c(1), c(f));
            case 3: return rgb(c(0), c(1 - f), c(1));
            case 4: return rgb(c(f), c(0), c(1));
            default: return rgb(c(1), c(0), c(1 - f));
            }
        }
    }

    std::vector<Point> desertCentreLine()
    {
        // One point per road segment at the road's height, converted to file coordinates (z
        // negated) like the model's vertices.
        std::vector<Point> line;
        for(unsigned int i = 0; i < RoadSegments; ++i)
        {
            const float a = segmentAngle(i);
            const V3 p = ring(RoadRadius, a, roadHeight(a));
            line.push_back({p.x, p.y, -p.z});
        }
        return line;
    }

    CarWheels carWheels(const std::string& paramsText)
    {
        // "key = {x,y,z}" lines; a key that is missing reads as zeros.
        const auto vector = [&paramsText](const std::string& key) {
            float v[3] = {0.0f, 0.0f, 0.0f};
            // Finds the first "key = {" and parses up to three numbers after it; numbers that fail
            // to parse leave their zeros in place.
            const size_t at = paramsText.find(key + " = {");
            if(at != std::string::npos)
                std::sscanf(paramsText.c_str() + at + key.size() + 4, "%f,%f,%f", &v[0], &v[1], &v[2]);
            return V3{v[0], v[1], v[2]};
        };
        // The files keep the older game's frame (forward +z); radii are {front,back}.
        const V3 back = vector("wheelbase back"), front = vector("wheelbase front"), radii = vector("wheel radii");
        CarWheels wheels;
        // Wheels 0 and 1 are the back pair and 2 and 3 the front pair, the odd ones mirrored in x;
        // negating z turns the file's forward +z into the scene's forward -z.
        wheels.position[0] = {back.x, back.y, -back.z};
        wheels.position[1] = {-back.x, back.y, -back.z};
        wheels.position[2] = {front.x, front.y, -front.z};
        wheels.position[3] = {-front.x, front.y, -front.z};
        // The radii vector holds the front radius in x and the back one in y.
        wheels.radius[0] = wheels.radius[1] = radii.y;
        wheels.radius[2] = wheels.radius[3] = radii.x;
        return wheels;
    }

    std::vector<Point> carWheelPositions()
    {
        // Uses the parameter text of the cars that are not heavy.
        const CarWheels wheels = carWheels(SampleCars::paramsText(false));
        return {wheels.position, wheels.position + 4};
    }

    float roadHeight(float a)
    {
        // Brings a into [0, 2pi); fmod keeps the sign, so negative angles need 2pi added. Example:
        // -0.7 becomes about 5.583.
        a = std::fmod(a, 2.0f * Pi);
        if(a < 0.0f)
            a += 2.0f * Pi;
        // Flat everywhere outside the open hill range, including its two end points.
        if(a <= HillStart || a >= HillEnd)
            return 0.0f;
        // Up and down again, level at both feet and at the top.
        return HillHeight * 0.5f * (1.0f - std::cos(2.0f * Pi * (a - HillStart) / (HillEnd - HillStart)));
    }

    bool inTunnel(float a)
    {
        // Compares a as given, with no wrapping, unlike roadHeight; open at both ends.
        return a > TunnelStart && a < TunnelEnd;
    }

    std::string desertTrackModel()
    {
        // Part order: four quarter rings, then a part for the mesa, posts and tunnel; lights
        // follow.
        ModelBuilder b;
        b.model.header = "made-up desert ring";
        b.model.textureNames = {"Textures\\Road.BMP", "Textures\\Sand.BMP", "Textures\\Wall.BMP",
                                "Textures\\Concrete.BMP"};
        b.model.terrainNames = {"Terrains\\Road.tra", "Terrains\\Sand.tra", "Terrains\\Wall.tra",
                                "Terrains\\Concrete.tra"};
        // sandEdge is the outer radius of the outer sand; the back radii give the walls their
        // thickness.
        const float inner = RoadRadius - RoadHalfWidth, outer = RoadRadius + RoadHalfWidth, sandEdge = 200.0f;
        const float innerBack = inner - WallThickness, outerBack = outer + WallThickness;
        const V3 up{0, 1, 0}, down{0, -1, 0};
        // Each road segment is cut into MeshSubdivision mesh steps, so the walls and road follow
        // the hill more closely than the road segments do.
        const unsigned int meshSegments = RoadSegments * MeshSubdivision;
        const auto angle = [&](unsigned int i) {
            return 2.0f * Pi * static_cast<float>(i % meshSegments) / static_cast<float>(meshSegments);
        };
        const auto wallHeight = [](float mid) { return inTunnel(mid) ? TunnelHeight : WallHeight; };

        // Four parts of a quarter ring each: the road, both walls (solid blocks
        // whose outer faces reach down to the sand where the road climbs the
        // hill) and the sand inside and outside.
        for(unsigned int quarter = 0; quarter < 4; ++quarter)
        {
            b.beginPart();
            // The integer bounds still end at meshSegments for quarter 3, so all steps are covered
            // even when meshSegments is not a multiple of 4.
            for(unsigned int i = quarter * meshSegments / 4; i < (quarter + 1) * meshSegments / 4; ++i)
            {
                const float a0 = angle(i), a1 = angle(i + 1);
                // angle(i + 1) wraps to 0 on the last step; taking 2pi as its end keeps mid near
                // 2pi rather than near pi.
                const float end = i + 1 == meshSegments ? 2.0f * Pi : a1, mid = 0.5f * (a0 + end);
                const float h0 = roadHeight(a0), h1 = roadHeight(a1), top = wallHeight(mid);
                const V3 radial = ring(1.0f, mid), inward{-radial.x, 0, -radial.z};
                // v runs from 0 to 1 over one road segment, so the road texture repeats once per
                // segment. Example: with MeshSubdivision 4, i = 5 gives v0 = 0.25 and v1 = 0.5.
                const float v0 = static_cast<float>(i % MeshSubdivision) / MeshSubdivision, v1 = v0 + 1.0f / MeshSubdivision;
                b.uvQuad({ring(inner, a0, h0), ring(outer, a0, h0), ring(outer, a1, h1), ring(inner, a1, h1)},
                         {0, v0, 1, v1}, Road, up);

                // Kerb stripes by vertex colour, red and white every other road tile.
                const uint8_t g = (i / MeshSubdivision % 2) ? 235 : 40;
                const uint16_t wall[4] = {b.coord(0, 1, 235, g, g), b.coord(1, 1, 235, g, g), b.coord(1, 0, 235, g, g),
                                          b.coord(0, 0, 235, g, g)};
                // The inner wall faces outward (radial) and the outer wall faces inward, each
                // towards the road.
                const struct
                {
                    float face, back;
                    V3 towardsRoad;
                } walls[2] = {{inner, innerBack, radial}, {outer, outerBack, inward}};
                for(const auto& w : walls)
                {
                    const V3 away{-w.towardsRoad.x, 0, -w.towardsRoad.z};
                    // The road face follows the road's height; the back face below starts at y =
                    // 0, so the wall stands on the sand all the way down.
                    b.quad({ring(w.face, a0, h0), ring(w.face, a1, h1), ring(w.face, a1, h1 + top),
                            ring(w.face, a0, h0 + top)},
                           wall, 1, Wall, w.towardsRoad);
                    b.quad({ring(w.back, a0, 0), ring(w.back, a1, 0), ring(w.back, a1, h1 + top), ring(w.back, a0, h0 + top)},
                           wall, 1, Wall, away);
                    // Inside the tunnel the roof covers the walls, so they get no top.
                    if(!inTunnel(mid))
                        b.quad({ring(w.face, a0, h0 + top), ring(w.back, a0, h0 + top), ring(w.back, a1, h1 + top),
                                ring(w.face, a1, h1 + top)},
                               wall, 1, Wall, up);
                }

                // The inner sand is a fan from the ring's centre to the inner wall's back, one
                // triangle per mesh step.
                V3 fan[3] = {{0, 0, 0}, ring(innerBack, a0), ring(innerBack, a1)};
                uint16_t fanUV[3] = {b.uv(0.5f, 0), b.uv(0, 1), b.uv(1, 1)};
                b.triangle(fan, fanUV, 0, Sand, up);
                // The outer sand is a flat band from the outer wall's back to sandEdge.
                b.uvQuad({ring(outerBack, a0), ring(sandEdge, a0), ring(sandEdge, a1), ring(outerBack, a1)}, {0, 0, 1, 1},
                         Sand, up);
            }
            // A pillar on the inner sand between the grid and the tunnel, taller than
            // anything near it: behind the cars on the grid, to their left, where a
            // mirror tells left from right.
            if(quarter == 3)
            {
                // Angle -0.7 works directly here, because ring only takes its sine and cosine; the
                // pillar stands 6 units inside the road's inner edge.
                const V3 c = ring(RoadRadius - RoadHalfWidth - 6.0f, -0.7f);
                const float s = 2.5f, h = 16.0f;
                const uint16_t white[4] = {b.coord(0, 1, 235, 235, 235), b.coord(1, 1, 235, 235, 235),
                                           b.coord(1, 0, 235, 235, 235), b.coord(0, 0, 235, 235, 235)};
                // A square of half side s at ground level; the sides below give each edge
                // p[k]→p[k+1] its outward direction.
                const V3 p[4] = {{c.x - s, 0, c.z - s}, {c.x + s, 0, c.z - s}, {c.x + s, 0, c.z + s}, {c.x - s, 0, c.z + s}};
                const V3 sides[4] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}};
                for(int k = 0; k < 4; ++k)
                {
                    const V3& p0 = p[k];
                    const V3& p1 = p[(k + 1) % 4];
                    b.quad({p0, p1, {p1.x, h, p1.z}, {p0.x, h, p0.z}}, white, 1, Wall, sides[k]);
                }
                b.quad({{p[0].x, h, p[0].z}, {p[1].x, h, p[1].z}, {p[2].x, h, p[2].z}, {p[3].x, h, p[3].z}}, white, 1,
                       Wall, up);
            }
        }

        // A mesa in the middle and a post under each lamp: the track's box must
        // reach well above the road, since the physics caps a car's height there.
        b.beginPart();
        // The mesa reaches MesaHeight above the ground at the ring's centre.
        b.box({-15.0f, 0.0f, -15.0f}, {15.0f, MesaHeight, 15.0f}, {0, 0, 1, 1}, {0, 0, 1, 1}, Sand);
        for(int k = 0; k < 4; ++k)
        {
            // At 45°, 135°, 225° and 315°, 12 units beyond the road's outer edge, under the lamps
            // added below.
            const V3 p = ring(outer + 12.0f, Pi / 4 + k * Pi / 2);
            b.box({p.x - 0.3f, 0.0f, p.z - 0.3f}, {p.x + 0.3f, 8.0f, p.z + 0.3f}, {0, 0, 1, 1}, {0, 0, 1, 1}, Wall);
        }
        // The tunnel: a concrete roof on the raised walls, with its two portals.
        const float roofTop = TunnelHeight + TunnelRoof;
        // The roof is built only over mesh steps whose middle lies in the tunnel.
        for(unsigned int i = 0; i < meshSegments; ++i)
        {
            const float a0 = angle(i), a1 = i + 1 == meshSegments ? 2.0f * Pi : angle(i + 1);
            if(!inTunnel(0.5f * (a0 + a1)))
                continue;
            const float v0 = static_cast<float>(i % MeshSubdivision) / MeshSubdivision, v1 = v0 + 1.0f / MeshSubdivision;
            const V3 radial = ring(1.0f, 0.5f * (a0 + a1));
            // The ceiling faces down, towards the road beneath it.
            b.uvQuad({ring(inner, a0, TunnelHeight), ring(outer, a0, TunnelHeight), ring(outer, a1, TunnelHeight),
                      ring(inner, a1, TunnelHeight)},
                     {0, v0, 1, v1}, Concrete, down);
            b.uvQuad({ring(innerBack, a0, TunnelHeight), ring(innerBack, a1, TunnelHeight), ring(innerBack, a1, roofTop),
                      ring(innerBack, a0, roofTop)},
                     {0, v0, 1, v1}, Concrete, {-radial.x, 0, -radial.z});
            b.uvQuad({ring(outerBack, a0, TunnelHeight), ring(outerBack, a1, TunnelHeight), ring(outerBack, a1, roofTop),
                      ring(outerBack, a0, roofTop)},
                     {0, v0, 1, v1}, Concrete, radial);
            b.uvQuad({ring(innerBack, a0, roofTop), ring(outerBack, a0, roofTop), ring(outerBack, a1, roofTop),
                      ring(innerBack, a1, roofTop)},
                     {0, v0, 1, v1}, Concrete, up);
        }
        // One portal at each end of the tunnel.
        for(float a : {TunnelStart, TunnelEnd})
        {
            // The portal faces the road outside the tunnel.
            const float sign = a == TunnelStart ? 1.0f : -1.0f;
            // The ring's tangent at a is (-sin a, 0, -cos a), pointing towards larger angles; sign
            // 1 at the start turns the face back towards smaller angles and sign -1 at the end
            // turns it forward, so both face away from the tunnel.
            const V3 facing{sign * std::sin(a), 0, sign * std::cos(a)};
            // The portal's band above the ceiling, across the full width from wall back to wall
            // back.
            b.uvQuad({ring(innerBack, a, TunnelHeight), ring(outerBack, a, TunnelHeight), ring(outerBack, a, roofTop),
                      ring(innerBack, a, roofTop)},
                     {0, 0, 1, 0.1f}, Concrete, facing);
            // Fills the wall ends between the normal wall top and the tunnel height on each side
            // of the road.
            const float wallRanges[2][2] = {{innerBack, inner}, {outer, outerBack}};
            for(const auto& w : wallRanges)
                b.uvQuad({ring(w[0], a, WallHeight), ring(w[1], a, WallHeight), ring(w[1], a, TunnelHeight),
                          ring(w[0], a, TunnelHeight)},
                         {0, 0, 1, 0.1f}, Concrete, facing);
        }

        // The sun first (range 20,000 marks the global light), then a lamp
        // outside each quarter of the ring.
        DE2Writer::Light sun;
        // Per light, the first three values are its position, stored with z negated as the lamps'
        // values show.
        const float sunValues[8] = {0.0f, 1000.0f, 0.0f, 1.0f, 0.96f, 0.88f, 20000.0f, 1.0f};
        std::copy(sunValues, sunValues + 8, sun.values);
        b.model.lights.push_back(sun);
        for(int k = 0; k < 4; ++k)
        {
            const V3 p = ring(outer + 12.0f, Pi / 4 + k * Pi / 2, 8.0f);
            DE2Writer::Light lamp;
            const float values[8] = {p.x, p.y, -p.z, 1.0f, 0.7f, 0.4f, 60.0f, 0.5f};
            std::copy(values, values + 8, lamp.values);
            b.model.lights.push_back(lamp);
        }
        // Only the track gets collision trees.
        return b.build(true);
    }

    namespace
    {
        // The body's box about the wheels: a little inside them, past them at
        // both ends, from the hubs' height to a little above the tyres.
        struct CarBody
        {
            // Scene coordinates; lo.z is the front end, since forward is -z.
            V3 lo, hi;
        };

        CarBody carBody(const CarWheels& w)
        {
            // halfTrack starts at 10, so the narrowest wheel wins; front and back start at 0, so
            // the box always spans z = 0. hub averages the four wheel heights.
            float halfTrack = 10.0f, front = 0.0f, back = 0.0f, hub = 0.0f, radius = 0.0f;
            for(int k = 0; k < 4; ++k)
            {
                halfTrack = std::min(halfTrack, std::fabs(w.position[k].x));
                front = std::min(front, w.position[k].z - w.radius[k]);
                back = std::max(back, w.position[k].z + w.radius[k]);
                hub += 0.25f * w.position[k].y;
                radius = std::max(radius, w.radius[k]);
            }
            // Example: a narrowest wheel at x = ±0.7 gives a body from -0.55 to 0.55 across.
            return {{-(halfTrack - 0.15f), hub - 0.05f, front - 0.25f}, {halfTrack - 0.15f, hub + radius + 0.05f, back + 0.2f}};
        }
    }

    // Builds four wheel parts, then the body and cabin in one last part, with no collision trees.
    std::string carModel(const CarWheels& wheels)
    {
        ModelBuilder b;
        b.model.header = "made-up small car";
        b.model.textureNames = {"Cars\\Skin.BMP"};
        b.model.terrainNames = {"Cars\\Car.tra"};
        // Skin quarters: paint, glass, tyre, hub; kept off their edges, which
        // the filtering blends with the next quarter.
        const UVRegion paint{0.02f, 0.02f, 0.48f, 0.48f}, glass{0.52f, 0.02f, 0.98f, 0.48f},
            tyre{0.02f, 0.52f, 0.48f, 0.98f};

        // Parts 0 to 3 are the wheels 3 to 0, part 4 the body: the model pool
        // hands the file's last part out first.
        for(int wheel = 3; wheel >= 0; --wheel)
        {
            b.beginPart();
            const int sides = 12;
            // Each wheel is modelled about the origin with its axle along x, 0.24 wide and of its
            // own radius.
            const float r = wheels.radius[wheel], halfWidth = 0.12f;
            for(int s = 0; s < sides; ++s)
            {
                // Twelve sides of 30° each around the axle.
                const float a0 = 2 * Pi * s / sides, a1 = 2 * Pi * (s + 1) / sides;
                const V3 p0{0, r * std::cos(a0), r * std::sin(a0)};
                const V3 p1{0, r * std::cos(a1), r * std::sin(a1)};
                // Faces each tyre side outward through the middle of its arc.
                const V3 radial{0, std::cos(0.5f * (a0 + a1)), std::sin(0.5f * (a0 + a1))};
                b.uvQuad({{-halfWidth, p0.y, p0.z}, {halfWidth, p0.y, p0.z}, {halfWidth, p1.y, p1.z}, {-halfWidth, p1.y, p1.z}},
                         tyre, 0, radial);
                // The hub: a disc in the skin's last quarter.
                for(float side : {-1.0f, 1.0f})
                {
                    V3 cap[3] = {{side * halfWidth, 0, 0}, {side * halfWidth, p0.y, p0.z}, {side * halfWidth, p1.y, p1.z}};
                    // A disc of radius 0.2 about (0.75, 0.75), inside the hub quarter.
                    uint16_t capUV[3] = {b.uv(0.75f, 0.75f), b.uv(0.75f + 0.2f * std::cos(a0), 0.75f + 0.2f * std::sin(a0)),
                                         b.uv(0.75f + 0.2f * std::cos(a1), 0.75f + 0.2f * std::sin(a1))};
                    // The caps face out along the axle, one to each side.
                    b.triangle(cap, capUV, 0, 0, {side, 0, 0});
                }
            }
        }

        b.beginPart();
        const CarBody body = carBody(wheels);
        // The body box gets paint on every face.
        b.box(body.lo, body.hi, paint, paint, 0);
        // The cabin: glass all round, painted roof, set back from the middle;
        // its floor sunk into the body, out of sight.
        const float length = body.hi.z - body.lo.z;
        // Inset 0.12 at each side, from just below the body's top to 0.4 above it, from 38% to 80%
        // of the length measured from the front.
        b.box({body.lo.x + 0.12f, body.hi.y - 0.05f, body.lo.z + 0.38f * length},
              {body.hi.x - 0.12f, body.hi.y + 0.4f, body.lo.z + 0.8f * length}, glass, paint, 0);
        return b.build(false);
    }

    // One part built from boxes and triangles, with no collision tree.
    std::string arrowModel()
    {
        ModelBuilder b;
        b.model.header = "made-up arrow";
        b.model.textureNames = {"Misc\\Arrow.BMP"};
        b.model.terrainNames = {"Misc\\Arrow.tra"};
        b.beginPart();
        // Pointing forward (-z in the scene): a shaft and a head, 0.1 thick.
        const auto planar = [&](const V3& p) { return b.uv((p.x + 0.4f) / 0.8f, (p.z + 0.7f) / 1.5f); };
        // The shaft runs back from the head's base at z = 0 to z = 0.8.
        const V3 lo{-0.15f, 0.0f, 0.0f}, hi{0.15f, 0.1f, 0.8f};
        b.box(lo, hi, {0, 0, 1, 1}, {0, 0, 1, 1}, 0);
        const V3 head[3] = {{-0.4f, 0, 0}, {0.4f, 0, 0}, {0, 0, -0.7f}};
        for(float y : {0.0f, 0.1f})
        {
            V3 p[3] = {{head[0].x, y, head[0].z}, {head[1].x, y, head[1].z}, {head[2].x, y, head[2].z}};
            uint16_t t[3] = {planar(p[0]), planar(p[1]), planar(p[2])};
            // The lower triangle faces down and the upper one faces up.
            b.triangle(p, t, 0, 0, {0, y > 0 ? 1.0f : -1.0f, 0});
        }
        for(int e = 0; e < 3; ++e)
        {
            const V3& a = head[e];
            const V3& c = head[(e + 1) % 3];
            const V3 quad[4] = {{a.x, 0, a.z}, {c.x, 0, c.z}, {c.x, 0.1f, c.z}, {a.x, 0.1f, a.z}};
            // (c - a) × up is level and square to the edge; comparing it with the direction from
            // the head's centroid (0, 0, -0.23) to a picks outward. Example: the base edge gives
            // (0, 0, 0.8) and towards (-0.4, 0, 0.23), whose dot is 0.184, so the face points
            // backward (+z).
            const V3 outward = (c - a).cross({0, 1, 0});
            const V3 centre{0, 0, -0.23f};
            const V3 towards = a - centre;
            const float sign = outward.dot(towards) >= 0 ? 1.0f : -1.0f;
            b.quad(quad, {planar(quad[0]), planar(quad[1]), planar(quad[2]), planar(quad[3])}, 0, 0,
                   {sign * outward.x, 0, sign * outward.z});
        }
        return b.build(false);
    }

    std::string carSuspension(const CarWheels& wheels)
    {
        // Per wheel the two corners of the body's end above it, top and bottom;
        // list 0 moves with wheel 3, list 3 with wheel 0. Stored in file
        // coordinates (z negated on reading).
        const CarBody body = carBody(wheels);
        SUSWriter::Record record;
        for(int list = 0; list < 4; ++list)
        {
            const Point& w = wheels.position[3 - list];
            // Takes the body's corner on the wheel's side in x and at the wheel's end in z.
            const float x = w.x < 0 ? body.lo.x : body.hi.x, z = w.z < 0 ? body.lo.z : body.hi.z;
            record.wheels[list] = {{x, body.lo.y, -z}, {x, body.hi.y, -z}};
        }
        std::vector<SUSWriter::Record> records;
        // Five copies of the same record, named car0 to car4.
        for(int r = 0; r < 5; ++r)
        {
            record.name = "car" + std::to_string(r);
            records.push_back(record);
        }
        return SUSWriter::build(records);
    }

    // Each car's section points at its folder and at the shared model file and skin names.
    void addCatalogueKeys(IniText& kartwell)
    {
        kartwell.section("desert track parameters").set("de2 filename", TrackModelFile);
        for(const SampleWorld::Car& car : SampleWorld::cars())
            kartwell.section(car.id + " parameters")
                .set("base directory", "data\\cars\\" + car.folder)
                .set("de2 filename", CarModelFile)
                .set("texture name", CarSkinName);
    }

    // Adds the track files under data/tracks/desert, the files of every car, one skin per
    // character and the arrow's files.
    void add(PFWriter& data)
    {
        const std::string track = "data/tracks/" + TrackFolder;
        data.addFile(track, TrackModelFile, desertTrackModel());
        // 32×32: a red edge two pixels wide at each side and a white centre dash over the upper
        // half, on grey.
        data.addFile(track + "/textures", "road_m_1.tex", TEXWriter::paint16(32, 32, [](uint32_t x, uint32_t y) {
            if(x < 2 || x > 29)
                return rgb(200, 60, 40);
            if((x == 15 || x == 16) && y < 16)
                return rgb(230, 230, 230);
            return rgb(90, 90, 95);
        }));
        // Checks four pixels wide in two close sand tones.
        data.addFile(track + "/textures", "sand_m_1.tex", TEXWriter::paint16(32, 32, [](uint32_t x, uint32_t y) {
            return ((x / 4 + y / 4) % 2) ? rgb(214, 180, 120) : rgb(206, 172, 112);
        }));
        // Darker grid lines every 8 pixels.
        data.addFile(track + "/textures", "concrete_m_1.tex", TEXWriter::paint16(16, 16, [](uint32_t x, uint32_t y) {
            return (x % 8 == 0 || y % 8 == 0) ? rgb(120, 118, 112) : rgb(160, 158, 150);
        }));
        // A grey band along the top three rows, white below.
        data.addFile(track + "/textures", "wall_m_1.tex", TEXWriter::paint16(16, 16, [](uint32_t, uint32_t y) {
            return y < 3 ? rgb(150, 150, 150) : rgb(235, 235, 235);
        }));
        // Surfaces: 0 road, 1 sand, 2 wall, 3 the road's edges, 4 concrete.
        data.addFile(track + "/terrains", "road.tra",
                     TRAWriter::build(8, 8, [](uint32_t, uint32_t c) { return static_cast<uint8_t>(c < 2 || c > 5 ? 3 : 0); }));
        // One surface number over the whole map, as listed in the comment above.
        data.addFile(track + "/terrains", "sand.tra", TRAWriter::build(8, 8, [](uint32_t, uint32_t) { return uint8_t(1); }));
        data.addFile(track + "/terrains", "wall.tra", TRAWriter::build(8, 8, [](uint32_t, uint32_t) { return uint8_t(2); }));
        data.addFile(track + "/terrains", "concrete.tra",
                     TRAWriter::build(8, 8, [](uint32_t, uint32_t) { return uint8_t(4); }));

        // Each car's model around the wheels its own files give it.
        for(const SampleWorld::Car& c : SampleWorld::cars())
        {
            // Each car's wheels come from the heavy or the light parameter text, as its id
            // decides.
            const CarWheels wheels = carWheels(SampleCars::paramsText(SampleCars::isHeavy(c.id)));
            data.addFile("data/cars/" + c.folder, CarModelFile, carModel(wheels));
            data.addFile("data/cars/" + c.folder, "car.sus", carSuspension(wheels));
        }
        const auto& characters = SampleWorld::characters();
        // Skins go under the folder of each character's car, in a sub-folder named after the
        // character.
        for(size_t i = 0; i < characters.size(); ++i)
        {
            const uint32_t colour = characterColour(i);
            data.addFile("data/cars/" + folderOfCar(characters[i].car) + "/textures/default/" + characters[i].id,
                         CarSkinName + "_m_1.tex", TEXWriter::paint16(64, 64, [colour](uint32_t x, uint32_t y) {
                             // The four 32-pixel quarters follow carModel's texture regions: body
                             // colour, glass, tyre, hub.
                             if(y < 32)
                                 return x < 32 ? colour : rgb(40, 50, 70);
                             return x < 32 ? rgb(25, 25, 25) : rgb(170, 170, 170);
                         }));
        }

        // The arrow's model goes in data itself; its texture goes in data/misc and is painted with
        // paint32 rather than paint16.
        data.addFile("data", "arrow.de2", arrowModel());
        data.addFile("data/misc", "arrow_m_3.tex", TEXWriter::paint32(32, 32, [](uint32_t x, uint32_t y) {
            // An orange border two pixels wide around a yellow fill.
            return (x < 2 || y < 2 || x > 29 || y > 29) ? rgb(200, 80, 0) : rgb(255, 200, 0);
        }));
    }
}
