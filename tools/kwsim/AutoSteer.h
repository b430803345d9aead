// kw-sim's test-only driver: steers a car towards a point a little ahead of it
// on the closed lap line. It knows nothing of the computer drivers' networks; it
// only keeps a scripted car on the road. A call walks the line once (tens of points).
#pragma once

#include <OgreVector.h>

#include <vector>

class AutoSteer
{
public:
    // The lap line in driving order, scene frame.
    explicit AutoSteer(std::vector<Ogre::Vector3> line);

    // How far to the right of the line a car stands (negative: to the left), so
    // that cars started side by side keep their lanes.
    float lane(const Ogre::Vector3& position) const;
    // The steering input (-1 to 1, positive left) for a car at position facing
    // forward (scene frame), moving at speed (units a step), keeping to its lane.
    float steer(const Ogre::Vector3& position, const Ogre::Vector3& forward, float speed, float lane) const;

private:
    // The segment nearest to a point and how far along it the point lies (0 to 1).
    size_t nearest(const Ogre::Vector3& position, float& along) const;

    std::vector<Ogre::Vector3> mLine;
};
