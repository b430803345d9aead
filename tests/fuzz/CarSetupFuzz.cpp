// A car's set-up from its parameter files, through the checks that refuse a car
// that cannot race: the input is five unscrambled texts separated by NUL bytes,
// the car's own "params.str" and "graphs.str", the global default ones, and
// "car_misc.str", packed into an archive as the game finds them. A car the
// checks let through then drives two seconds on a flat floor, accelerating,
// steering and changing gear, as any car of a race would.
#include "FuzzTarget.h"

#include "formats/DE2.h"
#include "scene/StaticMeshProcesser.h"
#include "state/FileView.h"
#include "state/GameState.h"
#include "state/InputType.h"
#include "state/PFLoader.h"
#include "state/STRKartwell.h"
#include "state/STRLoader.h"
#include "vehicles/KWCarFactory.h"
#include "vehicles/KWControllableCar.h"
#include "vehicles/Physics.h"
#include "vehicles/PhysicsVehicle.h"
#include "writers/DE2Writer.h"
#include "writers/PFWriter.h"
#include "writers/STRWriter.h"

#include "SampleCars.h"

#include <algorithm>

namespace
{
    const char* const OwnFolder = "data/cars/fuzzcar/data/default";
    const char* const GlobalFolder = "data/cars/global/data/default";

    // A floor of 400 x 400 units at height 0, as a track's collision sees it.
    const DE2::DE2_File& floorModel()
    {
        // Built and read once, on the first call; every later call returns the same model.
        static const DE2::DE2_File model = [] {
            DE2Writer::Model floor;
            floor.vertices = {{-200, 0, -200}, {200, 0, -200}, {-200, 0, 200}, {200, 0, 200}};
            floor.uvs = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
            DE2Writer::Part part;
            // Two triangles, (0, 2, 1) and (1, 2, 3), cover the whole square.
            part.triangles = {{{0, 2, 1}, {0, 2, 1}, 0, 0}, {{1, 2, 3}, {1, 2, 3}, 0, 0}};
            part.tree = DE2Writer::flatTree(floor.vertices, part.triangles);
            floor.parts = {part};
            floor.view = DE2Writer::flatView(floor.vertices, floor.parts);
            floor.textureNames = {"floor.bmp"};
            floor.terrainNames = {"floor"};
            floor.meshParts = DE2Writer::meshPartPerPart(1);
            // The model goes through the DE2 reader, so the collision gets it as a track file
            // would give it.
            FileView view(DE2Writer::build(floor), "floor.de2");
            DE2::DE2_File file;
            DE2::readDE2(view, file);
            return file;
        }();
        return model;
    }

    // Starts the car one unit above the floor, in first gear at full throttle, and runs 120 steps:
    // steering one way for 20 steps and the other for 20 in a 40-step cycle, a gear up at step 60,
    // and braking, handbrake and a gear down at step 90.
    void drive(InitialVehicleSetup& setup, StaticMeshProcesser& track, const GameState& state)
    {
        setup.mStartTransform.makeTransform(Ogre::Vector3(0.0f, 1.0f, 0.0f), Ogre::Vector3::UNIT_SCALE,
                                            Ogre::Quaternion::IDENTITY);
        setup.mPosition = Ogre::Vector3(0.0f, 1.0f, 0.0f);
        setup.mOrientation = Ogre::Quaternion::IDENTITY;
        PhysicsVehicle car(nullptr, &track, setup, nullptr, nullptr, InputType_Keyboard);
        car.setEnabled(true);
        car.gearUp();
        car.setAcceleration(1.0f);
        for(int step = 0; step < 120; ++step)
        {
            car.setSteerKeys(step % 40 < 20, step % 40 >= 20);
            if(step == 60)
                car.gearUp();
            if(step == 90)
            {
                car.setBreaks(1.0f);
                car.setHandBrake(1.0f);
                car.gearDown();
            }
            car.timeStep(state);
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kwFuzzQuietEngine();
    static GameState state{KWCarFactory()};
    static StaticMeshProcesser track;
    // The collision is set up once; if that fails, every input returns at once.
    static const bool trackReady = track.initCollision(floorModel());
    if(!trackReady)
        return 0;

    const std::string input(reinterpret_cast<const char*>(data), size);
    std::string texts[5];
    size_t at = 0;
    // Splits at NUL bytes; the fifth text takes everything left, NULs included. For "a\0b":
    // texts[0] is "a", at becomes 2; texts[1] is "b" (no NUL, so end is the size, 3), at becomes 4
    // and the loop stops, leaving the other three empty.
    for(size_t i = 0; i < 5 && at <= input.size(); ++i)
    {
        const size_t end = i < 4 ? std::min(input.find('\0', at), input.size()) : input.size();
        texts[i] = input.substr(at, end - at);
        at = end + 1;
    }
    PFWriter archive;
    IniText catalogue;
    // The catalogue names the car "fuzz car" and gives its base directory, scrambled with the
    // loader's key like every other text.
    catalogue.section("fuzz car parameters").set("base directory", "data\\cars\\fuzzcar");
    archive.addFile("", "kartwell.str", STRWriter::scramble(catalogue.str(), STRLoader::getKey()));
    const std::pair<const char*, const char*> files[5] = {{OwnFolder, "params.str"},
                                                          {OwnFolder, "graphs.str"},
                                                          {GlobalFolder, "params.str"},
                                                          {GlobalFolder, "graphs.str"},
                                                          {"data/misc", "car_misc.str"}};
    // An empty text adds no file, so the loader also meets archives lacking any of the five.
    for(size_t i = 0; i < 5; ++i)
        if(!texts[i].empty())
            archive.addFile(files[i].first, files[i].second, STRWriter::scramble(texts[i], STRLoader::getKey()));
    PFLoader store;
    if(!kwFuzzOpenArchive(store, archive.build()))
        return 0;
    STRKartwell kartwell;
    kartwell.parse(store);

    // The car is loaded once per strength, each time with a fresh reader, world and set-up, and
    // driven only if loading succeeds.
    for(AIStrength strength : {Novice, Insane})
    {
        KWControllableCar reader;
        Physics world(nullptr);
        InitialVehicleSetup setup;
        if(reader.loadCarFiles(store, kartwell, "fuzz car", "fuzz track", strength, setup, &world))
            drive(setup, track, state);
    }
    return 0;
}

std::vector<std::string> kwFuzzSeeds()
{
    std::vector<std::string> seeds;
    // Two seeds, a light and a heavy car, with the five texts joined by NUL in the order the
    // splitter expects.
    for(bool heavy : {false, true})
    {
        const std::string nul(1, '\0');
        seeds.push_back(SampleCars::paramsText(heavy) + nul + SampleCars::graphsText(heavy) + nul +
                        SampleCars::globalParamsText() + nul + SampleCars::globalGraphsText() + nul +
                        SampleCars::carMiscText());
    }
    return seeds;
}
