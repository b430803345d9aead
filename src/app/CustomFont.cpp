/*
 * Gives each overlay font the game's GLSL shaders once the engine has loaded it. After the base
 * load makes the font's material, the two programs are created once in the default group and then
 * shared. They are bound to the material's first pass, which then gets its matrix and texture
 * constants. A missing automatic constant name raises the engine's item-not-found exception.
 */
#include "app/CustomFont.h"

#include <OgreGpuProgramParams.h>
#include <OgreHighLevelGpuProgramManager.h>
#include <OgreMaterial.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreTechnique.h>
#include <OgreHighLevelGpuProgram.h>

const Ogre::String CustomFont::VERTEX_PROGRAM_NAME = "font_basicVS";
const Ogre::String CustomFont::FRAGMENT_PROGRAM_NAME = "font_basicFS";

namespace
{
    void makeProgram(const Ogre::String& name, const Ogre::String& sourceFile, Ogre::GpuProgramType type)
    {
        Ogre::HighLevelGpuProgramManager& manager = Ogre::HighLevelGpuProgramManager::getSingleton();
        const Ogre::String& group = Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME;
        // A program already registered under this name is reused, so only the first font to load
        // creates it.
        if(manager.getByName(name, group))
            return;
        Ogre::HighLevelGpuProgramPtr program = manager.createProgram(name, group, "glsl", type);
        program->setSourceFile(sourceFile);
    }

    // Automatic constants are looked up by their script names: their numbers
    // differ between engine versions.
    Ogre::GpuProgramParameters::AutoConstantType autoConstant(const Ogre::String& name)
    {
        const Ogre::GpuProgramParameters::AutoConstantDefinition* definition =
            Ogre::GpuProgramParameters::getAutoConstantDefinition(name);
        if(!definition)
        {
            OGRE_EXCEPT(Ogre::Exception::ERR_ITEM_NOT_FOUND, "No automatic constant named " + name,
                        "CustomFont::loadImpl");
        }
        return definition->acType;
    }
}

CustomFont::CustomFont(Ogre::ResourceManager* creator, const Ogre::String& name, Ogre::ResourceHandle handle,
                       const Ogre::String& group, bool isManual, Ogre::ManualResourceLoader* loader)
    : Ogre::Font(creator, name, handle, group, isManual, loader)
{
}

CustomFont::~CustomFont() = default;

void CustomFont::loadImpl()
{
    Ogre::Font::loadImpl();
    // Without a material the base load left nothing to draw with, so no shader is bound.
    if(!mMaterial)
        return;

    makeProgram(VERTEX_PROGRAM_NAME, "font_basicVS.glsl", Ogre::GPT_VERTEX_PROGRAM);
    makeProgram(FRAGMENT_PROGRAM_NAME, "font_basicFS.glsl", Ogre::GPT_FRAGMENT_PROGRAM);

    Ogre::Pass* pass = mMaterial->getTechnique(0)->getPass(0);
    // The true flag resets the pass's parameters to the program's defaults, so binding must come
    // before the constants below are set.
    pass->setVertexProgram(VERTEX_PROGRAM_NAME, true);
    pass->setFragmentProgram(FRAGMENT_PROGRAM_NAME, true);

    Ogre::GpuProgramParametersSharedPtr vertexParams = pass->getVertexProgramParameters();
    vertexParams->setNamedAutoConstant("modelviewproj", autoConstant("worldviewproj_matrix"));
    // The extra value 0 selects the matrix of texture unit 0, the same unit diffuseMap samples
    // through in the fragment program.
    vertexParams->setNamedAutoConstant("texturematrix", autoConstant("texture_matrix"), 0);

    Ogre::GpuProgramParametersSharedPtr fragmentParams = pass->getFragmentProgramParameters();
    fragmentParams->setNamedConstant("diffuseMap", 0);
}
