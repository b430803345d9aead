// An overlay font whose glyphs are drawn by the GLSL programs "font_basicVS" and
// "font_basicFS" (sources in media/, resource group "General"). The programs are
// made by the first font that loads and shared by every later one.
#pragma once

#include <OgreFont.h>

class CustomFont : public Ogre::Font
{
public:
    static const Ogre::String VERTEX_PROGRAM_NAME;     // "font_basicVS"
    static const Ogre::String FRAGMENT_PROGRAM_NAME;   // "font_basicFS"

    CustomFont(Ogre::ResourceManager* creator, const Ogre::String& name, Ogre::ResourceHandle handle,
               const Ogre::String& group, bool isManual = false, Ogre::ManualResourceLoader* loader = nullptr);
    ~CustomFont() override;

protected:
    void loadImpl() override;
};
