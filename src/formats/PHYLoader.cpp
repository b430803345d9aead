#include "formats/PHYLoader.h"

#include "state/FileView.h"
#include "state/GameLog.h"
#include "state/GameState.h"
#include "vehicles/InitialVehicleSetup.h"

#include <OgreLogManager.h>
#include <OgreMatrix3.h>

namespace
{
    Ogre::Vector3 readVector(FileView& view)
    {
        Ogre::Vector3 v;
        view.readF32(v.x);
        view.readF32(v.y);
        view.readF32(v.z);
        return v;
    }
}

bool PHYLoader::read(FileView& view, InitialVehicleSetup& setup)
{
    if(view.remaining() < RecordSize)
    {
        logCritical("PHYLoader::load", view.getName() + " holds " + std::to_string(view.remaining()) +
            " bytes, a start record 192; the slot is left out");
        return false;
    }
    setup = InitialVehicleSetup();
    view.skip(4);
    const Ogre::Vector3 xAxis = readVector(view);
    const Ogre::Vector3 yAxis = readVector(view);
    const Ogre::Vector3 zAxis = readVector(view);
    const Ogre::Vector3 position = readVector(view);
    // The file keeps angular before linear; the set-up keeps momentum, pending
    // impulse, angular momentum, pending angular impulse.
    setup.mStartVectors[2] = readVector(view);
    setup.mStartVectors[0] = readVector(view);
    setup.mStartVectors[3] = readVector(view);
    setup.mStartVectors[1] = readVector(view);
    // Three words, the last one a wheel count that is not needed: there are always four.
    view.skip(12);
    Ogre::Vector3 wheels[4];
    for(Ogre::Vector3& wheel : wheels)
    {
        wheel = readVector(view);
        view.skip(8);
    }
    // The file lists the wheels front to back, the car's wheels count from the back.
    for(int i = 0; i < 4; ++i)
        setup.mWheelPosition[i] = wheels[3 - i];

    const Ogre::Matrix4 pose(xAxis.x, yAxis.x, zAxis.x, position.x,
                             xAxis.y, yAxis.y, zAxis.y, position.y,
                             xAxis.z, yAxis.z, zAxis.z, -position.z,
                             0.0f, 0.0f, 0.0f, 1.0f);
    // The file's cars face the other way round the vertical.
    Ogre::Matrix3 turn;
    Ogre::Quaternion(Ogre::Radian(Ogre::Math::PI), Ogre::Vector3::UNIT_Y).ToRotationMatrix(turn);
    setup.mStartTransform = pose * Ogre::Matrix4(turn);
    return true;
}

void PHYLoader::load(GameState& state) const
{
    state.mInitialVehicleSetups.clear();
    state.mInitialVehicleSlots.clear();
    const std::string folder = "data/tracks/" + state.getSTRKartwell().getBaseDir(state.mTrackName) + "/record";
    for(unsigned int slot = 0; slot < SlotCount; ++slot)
    {
        FileView view(state.getPFLoaderData(), folder, "car" + std::to_string(slot) + ".phy");
        if(!view.isOpen())
            continue;
        InitialVehicleSetup setup;
        if(read(view, setup))
        {
            state.mInitialVehicleSetups.push_back(setup);
            state.mInitialVehicleSlots.push_back(slot);
        }
    }
}
