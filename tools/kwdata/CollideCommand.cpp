// kwdata collide: the track collision queries the physics asks, on a track of a
// data folder or a DE2 file on disk, answered as JSON lines in the model file's
// coordinates (z as stored, the opposite of the scene's).
#include "KwData.h"

#include "formats/DE2.h"
#include "scene/CollisionDetection.h"
#include "state/FileView.h"
#include "state/GameState.h"
#include "vehicles/KWCarFactory.h"
#include "state/STRKartwell.h"

#include <OgreResourceGroupManager.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace
{
    using nlohmann::json;

    // "1,2,3,4" into exactly `count` finite numbers.
    bool parseNumbers(const std::string& text, size_t count, std::vector<float>& out)
    {
        // Cleared first so a failed or earlier parse leaves nothing behind in the reused vector.
        out.clear();
        std::stringstream in(text);
        // Splits on commas. An empty item such as the middle of "1,,2" is refused. strtof skips
        // leading spaces, but any trailing text after a number is refused.
        for(std::string item; std::getline(in, item, ',');)
        {
            char* end = nullptr;
            const float value = std::strtof(item.c_str(), &end);
            if(item.empty() || *end != '\0' || !std::isfinite(value))
                return false;
            out.push_back(value);
        }
        // The count is checked only after every item has parsed, so "1,2,3" for a sphere fails
        // here, not in the loop.
        return out.size() == count;
    }

    // Plain float values, with no shortest-decimal rounding.
    json vec(const Ogre::Vector3& v) { return json::array({v.x, v.y, v.z}); }

    // The model of a track of the data folder, or of a file of its own.
    bool readModel(const KwData::Args& args, size_t& next, DE2::DE2_File& file)
    {
        // For a folder, args[1] names the track and the first query is at index 2. For a file,
        // queries start at index 1. The index is returned through next.
        KwData::startEngine();
        FileView view;
        if(std::filesystem::is_directory(args[0]))
        {
            if(args.size() < 2)
                return false;
            Ogre::ResourceGroupManager::getSingleton().addResourceLocation(args[0], "FileSystem", "PF");
            GameState state{KWCarFactory()};
            // Reads the archives of the folder just added to the "PF" group, as the game does at
            // start-up.
            state.initOriginalData();
            if(!state.mOriginalDataFound)
            {
                std::cerr << "kwdata: no archives of the older game in " << args[0] << "\n";
                return false;
            }
            const STRKartwell& kartwell = state.getSTRKartwell();
            // The model's folder and file name both come from the settings of the track. A missing
            // "de2 filename" key yields an empty name, which is refused below.
            const std::string folder = kartwell.getBaseDir(args[1]);
            const std::string name = kartwell.getValue(args[1] + " parameters", "de2 filename", "");
            view = FileView(state.getPFLoaderData(), "data/tracks/" + folder, name);
            if(name.empty() || !view.isOpen())
            {
                std::cerr << "kwdata: no model for the track \"" << args[1] << "\"\n";
                return false;
            }
            next = 2;
        }
        else
        {
            // A file on its own is read whole into memory and named by its base name.
            std::ifstream in(args[0], std::ios::binary);
            if(!in)
            {
                std::cerr << "kwdata: cannot read " << args[0] << "\n";
                return false;
            }
            std::ostringstream bytes;
            bytes << in.rdbuf();
            view = FileView(bytes.str(), std::filesystem::path(args[0]).filename().string());
            next = 1;
        }
        // Both sources end at the same reader, so a folder track and a loose file are parsed
        // alike.
        if(DE2::readDE2(view, file))
            return true;
        std::cerr << "kwdata: " << view.getName() << " is not a model the game can read\n";
        return false;
    }

    // n holds the four checked numbers: centre x, y, z and the radius.
    json sphereQuery(CollisionDetection& collision, const std::vector<float>& n)
    {
        const Ogre::Vector3 centre(n[0], n[1], n[2]);
        const float radius = n[3];
        // As the physics asks: the candidates near the sphere (the second
        // point being the centre itself), then one exact test of that sphere.
        collision.performCollisionDetection(centre, centre, radius);
        json candidates = json::array();
        for(const FoundCollision& c : collision.getCandidates())
            candidates.push_back({{"part", c.part}, {"triangle", c.triangle}, {"behind", c.behind}});
        // Filled by collideSphere. index selects a collision and is read only when a contact is
        // chosen.
        unsigned int index = 0;
        float value = 0.0f;
        const bool chosen =
            collision.collideSphere(centre, radius, CollisionDetection::NoContact, centre, radius, index, value);
        // "overlaps" is taken after collideSphere, so it reflects that exact test as well as the
        // candidate search.
        json out = {{"query", "sphere"}, {"centre", vec(centre)}, {"radius", radius}, {"candidates", candidates},
                    {"overlaps", collision.getArrayOfCollisions()}};
        // With no contact chosen, "chosen" is null rather than missing, so each line has the same
        // keys.
        if(chosen)
        {
            const FoundCollision& c = collision.getCollision(index);
            out["chosen"] = {{"candidate", index}, {"part", c.part},     {"triangle", c.triangle},
                             {"value", value},    {"normal", vec(c.normal)}, {"terrain", collision.getTerrainName(c)}};
        }
        else
            out["chosen"] = nullptr;
        return out;
    }

    json segmentQuery(CollisionDetection& collision, const std::vector<float>& n)
    {
        // The ray's origin and direction are used as given.
        const Ogre::Ray ray(Ogre::Vector3(n[0], n[1], n[2]), Ogre::Vector3(n[3], n[4], n[5]));
        Ogre::Vector3 hit;
        // -1 marks "no part" and "no triangle" until a hit fills them.
        int32_t part = -1, triangle = -1;
        json out = {{"query", "segment"}, {"origin", vec(ray.getOrigin())}, {"direction", vec(ray.getDirection())}};
        out["hit"] = collision.performPointCollisionDetection(ray, hit, part, triangle);
        if(out["hit"])
        {
            out["point"] = vec(hit);
            out["part"] = part;
            out["triangle"] = triangle;
            // The hit's distance along the direction, in units of the direction's length. For
            // origin 0,0,0 and direction 0,0,10, a hit at 0,0,4 gives 40 / 100 = 0.4.
            out["fraction"] = (hit - ray.getOrigin()).dotProduct(ray.getDirection()) /
                              ray.getDirection().squaredLength();
        }
        return out;
    }
}

namespace KwData
{
    // Queries come in pairs of a flag and its numbers, and any number of pairs may follow the
    // model.
    int runCollide(const Args& args)
    {
        const char* need = "collide needs: DATA_DIR TRACK or FILE, then --sphere X,Y,Z,R or --segment X,Y,Z,DX,DY,DZ";
        if(args.empty())
            return usage(need);
        // Check the queries before reading anything.
        size_t first = std::filesystem::is_directory(args[0]) ? 2 : 1;
        // Needs at least one pair and no lone flag. For example, "DIR TRACK --sphere 0,0,0,1" has
        // four arguments, starts at 2 and leaves one pair.
        if(args.size() <= first || (args.size() - first) % 2 != 0)
            return usage(need);
        std::vector<float> numbers;
        for(size_t i = first; i < args.size(); i += 2)
        {
            const bool sphere = args[i] == "--sphere", segment = args[i] == "--segment";
            // A sphere needs four numbers and a segment six. A negative radius is wrong usage.
            if(!(sphere || segment) || !parseNumbers(args[i + 1], sphere ? 4 : 6, numbers) || (sphere && numbers[3] < 0))
                return usage(need);
        }

        DE2::DE2_File file;
        // readModel sets first again, to the same index found above.
        if(!readModel(args, first, file))
            return 1;
        CollisionDetection collision;
        // No message of its own here; the exit status is 1.
        if(!collision.init(file))
            return 1;
        for(size_t i = first; i < args.size(); i += 2)
        {
            const bool sphere = args[i] == "--sphere";
            // Already checked above, so the result is not tested again. This only refills numbers
            // for the query.
            parseNumbers(args[i + 1], sphere ? 4 : 6, numbers);
            // One compact JSON object per line, in the order the queries were given.
            std::cout << (sphere ? sphereQuery(collision, numbers) : segmentQuery(collision, numbers)).dump() << "\n";
        }
        return 0;
    }
}
