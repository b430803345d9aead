// The car and arrow models of one race as engine meshes: each car's DE2 model is
// read once (five parts: the body and four wheels, normals smoothed) and kept as
// source entities, and every car that shows it gets five entities over its own
// mesh copies, free to bend and recolour. The race mode holds one pool; meshes
// and entities live in "tempRes" and the race's scene, which the race clears.
#pragma once

#include <OgreNameGenerator.h>

#include <array>
#include <map>
#include <string>

class GameState;
class MSHData;
class PFLoader;

namespace Ogre
{
    class Entity;
    class SceneManager;
}

class ModelsPool
{
public:
    // The parts of a car model: the body, then wheels 0 to 3 (the file's last part first).
    static constexpr unsigned int PartCount = 5;
    using vehicleModel = std::array<Ogre::Entity*, PartCount>;

    ModelsPool();

    // Takes the race's scene manager, forgets the cached models and reads the
    // arrow. False (one critical line) without "arrow.de2": the race must not
    // start. Once per race scene: the models' engine names are fixed per file.
    bool initModels(Ogre::SceneManager* sceneManager, const GameState& state);
    bool loadArrow(const PFLoader& store);

    // Five new entities of the car's model into out: out[k] copies the file's
    // part 4 - k. False, with out untouched, when the car's model is refused
    // (missing, unreadable, not five parts, a part without triangles; one
    // critical line): the car cannot race.
    bool getCopyOfVehicle(const GameState& state, const std::string& car, Ogre::Entity** out);
    // Reads the car model file into source entities; false (one critical line) as above.
    bool loadVehicle(const PFLoader& store, vehicleModel& model, const std::string& folder, const std::string& file);
    // A mesh of one part (one vertex per triangle corner) named `name` in
    // "tempRes", and an entity of it with the same name.
    Ogre::Entity* createEntityFromMSH(MSHData& part, const std::string& material, const std::string& name) const;

    // How many car model files were read since initModels.
    unsigned int getModelReads() const { return mModelReads; }

    Ogre::SceneManager* mSceneManager;
    std::map<std::string, vehicleModel> mVehicleModels;
    Ogre::Entity* mArrow;

    static Ogre::NameGenerator nameGenMeshes;

private:
    // The model file each cached car was read from: two car names that share
    // one file share one read (and its engine names).
    std::map<std::string, std::string> mCarsByModelPath;
    unsigned int mModelReads = 0;
};
