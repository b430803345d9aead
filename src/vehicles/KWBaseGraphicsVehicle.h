// A car's scene model: the body and wheel nodes and the character who drives
// it. Part of every car, and used alone for the two time-trial ghost cars. The
// nodes belong to the race's scene manager; this object only points at them.
#pragma once

#include <OgreSceneNode.h>

#include <string>

class KWBaseGraphicsVehicle
{
public:
    KWBaseGraphicsVehicle();
    virtual ~KWBaseGraphicsVehicle();

    const std::string& getCharacterName() const { return mCharacterName; }
    void setCharacterName(const std::string& name) { mCharacterName = name; }

    // Null until the race builds the model.
    Ogre::SceneNode* getCarNode() const { return mCarNode; }
    // Wheels 0 and 1 at the back, 2 and 3 at the front; null until the model is built.
    Ogre::SceneNode* getWheelNode(unsigned int wheel) const { return wheel < 4 ? mWheelNodes[wheel] : nullptr; }

protected:
    Ogre::SceneNode* mCarNode = nullptr;
    Ogre::SceneNode* mWheelNodes[4] = {nullptr, nullptr, nullptr, nullptr};
    std::string mCharacterName;
};
