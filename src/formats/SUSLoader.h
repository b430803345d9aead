// Reads a car's suspension file: five records of four wheel point lists, of
// which the last record whose name ends in "0" (else the first) is used. The car
// model bends the body vertices at these points with its wheels. Stateless;
// points come out in scene coordinates (z negated).
#pragma once

#include <OgreVector.h>

#include <string>
#include <vector>

class FileView;
class PFLoader;

class SUSLoader
{
public:
    static constexpr int RecordCount = 5;
    static constexpr int WheelCount = 4;

    // Reads `file` of the folder "data/cars/" + folder. A missing file leaves
    // `wheels` as it was; so does a file that ends before its five records or
    // holds a count line that is not a number (logged).
    void load(const PFLoader& store, const std::string& folder, const std::string& file,
              std::vector<std::vector<Ogre::Vector3>>& wheels) const;
    void load(FileView& view, std::vector<std::vector<Ogre::Vector3>>& wheels) const;

    // One wheel block from the view's current line; false when the file ends
    // inside it or its count line holds no number.
    bool readWheelSuspension(FileView& view, std::vector<Ogre::Vector3>& points) const;
};
