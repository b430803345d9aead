// kwdata de2 and kwdata tex: a model's parts, triangles and names, and a
// texture's size and format, as the game's own readers read them, from an
// archive or from a file on its own.
#include "KwData.h"

#include "formats/DE2Loader.h"
#include "formats/TEXLoader.h"
#include "state/FileView.h"
#include "state/PFLoader.h"

#include <OgrePixelFormat.h>
#include <OgreResourceGroupManager.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace
{
    // A file of the host's file system, such as one copied out of an archive.
    bool openFile(const std::string& path, FileView& view)
    {
        // Starts the engine first, since the readers used afterwards may need it.
        KwData::startEngine();
        std::ifstream in(path, std::ios::binary);
        if(!in)
        {
            std::cerr << "kwdata: cannot read " << path << "\n";
            return false;
        }
        std::ostringstream bytes;
        bytes << in.rdbuf();
        view = FileView(bytes.str(), std::filesystem::path(path).filename().string());
        return true;
    }

    // The archive's own folder is added to the "PF" resource group, then the archive is opened by
    // its bare file name within that group.
    bool openFile(const std::string& path, const std::string& folder, const std::string& name, PFLoader& archive,
                  FileView& view)
    {
        KwData::startEngine();
        const std::filesystem::path file(path);
        // A bare file name has no parent path, so the current folder "." is used.
        const std::string location = file.has_parent_path() ? file.parent_path().string() : ".";
        Ogre::ResourceGroupManager::getSingleton().addResourceLocation(location, "FileSystem", "PF");
        if(!archive.init(file.filename().string(), ""))
        {
            std::cerr << "kwdata: cannot read the archive " << path << "\n";
            return false;
        }
        view = FileView(archive, folder, name);
        if(view.isOpen())
            return true;
        std::cerr << "kwdata: no file " << name << " in folder \"" << folder << "\" of " << path << "\n";
        return false;
    }

    // Prints the count after the title, then one indented line per name with its index and a tab.
    void printNames(const char* title, const std::vector<std::string>& names)
    {
        std::printf("%s %zu\n", title, names.size());
        for(size_t i = 0; i < names.size(); ++i)
            std::printf("  %zu\t%s\n", i, names[i].c_str());
    }
}

namespace KwData
{
    int runDe2(const Args& args)
    {
        // One argument reads a loose file. Three read FOLDER/FILE out of an archive.
        if(args.size() != 1 && args.size() != 3)
            return usage("de2 needs: FILE, or ARCHIVE FOLDER FILE");
        PFLoader archive;
        FileView view;
        if(args.size() == 1 ? !openFile(args[0], view) : !openFile(args[0], args[1], args[2], archive, view))
            return 1;
        DE2Loader loader;
        std::vector<MSHData> meshes;
        if(!loader.load(meshes, view, false))
        {
            std::cerr << "kwdata: " << args.back() << " is not a model the game can read\n";
            return 1;
        }
        const DE2::DE2_File& file = loader.getDE2File();
        // The bounds are those of the first child of the first node of the view hierarchy.
        const DE2::AABB& bounds = file.mViewHierarchy.front().mChildren.front().mBox;
        std::printf("vertices %u\nuvs %u\ncoloured coordinates %u (%s form)\nlights %zu\n", file.mVertexCount,
                    file.mUVCount, file.mCoordCount, file.mShortCoords ? "short" : "long", file.mLights.size());
        std::printf("bounds %g %g %g  %g %g %g\n", bounds.mMin.x, bounds.mMin.y, bounds.mMin.z, bounds.mMax.x,
                    bounds.mMax.y, bounds.mMax.z);
        std::printf("parts %u\n", file.mPartCount);
        // A part counts as having no collision tree when its root has no children and a negative
        // leaf index.
        for(size_t p = 0; p < file.mParts.size(); ++p)
            std::printf("  part %zu\t%zu triangles\t%s\n", p, file.mParts[p].mTriangles.size(),
                        file.mCollisionTrees[p].mChildren.empty() && file.mCollisionTrees[p].mLeaf < 0
                            ? "no collision tree"
                            : "collision tree");
        // mMeshParts maps each mesh back to the part it came from.
        std::printf("mesh parts %zu\n", meshes.size());
        for(size_t m = 0; m < meshes.size(); ++m)
        {
            std::printf("  mesh %zu\tpart %u\t%u triangles\t%u positions\ttextures", m, file.mMeshParts[m],
                        meshes[m].mTriangleCount, meshes[m].mPositionCount);
            // A texture without UVs is marked "(coloured)".
            for(size_t t = 0; t < meshes[m].mTextureNames.size(); ++t)
                std::printf(" %s%s", meshes[m].mTextureNames[t].c_str(), meshes[m].mUVTextures[t] ? "" : "(coloured)");
            std::printf("\n");
        }
        printNames("texture names", file.mTextureNames);
        printNames("terrain names", file.mTerrainNames);
        return 0;
    }

    // Same two argument forms as de2.
    int runTex(const Args& args)
    {
        if(args.size() != 1 && args.size() != 3)
            return usage("tex needs: FILE, or ARCHIVE FOLDER FILE");
        PFLoader archive;
        FileView view;
        if(args.size() == 1 ? !openFile(args[0], view) : !openFile(args[0], args[1], args[2], archive, view))
            return 1;
        Ogre::Image image;
        if(!TEXLoader().decode(view, image))
        {
            std::cerr << "kwdata: " << args.back() << " is not a texture the game can read\n";
            return 1;
        }
        // Width x height, then the pixel format's name.
        std::printf("%u x %u %s\n", image.getWidth(), image.getHeight(),
                    Ogre::PixelUtil::getFormatName(image.getFormat()).c_str());
        return 0;
    }
}
