// The characters' icons, as the menus and the race display show them: the icon
// file a character names in the catalogue, and its chroma-keyed 64 x 64 texture
// "chroma_" + icon in "tempRes" with the material "Test/" + icon that shows it.
// Used by the main menu's background layer whenever it loads and by the race
// display; one texture per icon file, however many characters share it.
#pragma once

#include <string>

class GameState;
class STRKartwell;

class UICharacterIcons
{
public:
    static const char* const DefaultIcon;   // "car0_0s.bmp"

    // The "icon" of the character's section, DefaultIcon without one.
    static std::string iconOf(const STRKartwell& catalogue, const std::string& character);
    static std::string textureOf(const std::string& icon) { return "chroma_" + icon; }
    static std::string materialOf(const std::string& icon) { return "Test/" + icon; }

    // The texture of every available character's icon from the gameshell store
    // (black keyed out, colours kept), each file once; an icon material that
    // exists already is pointed at its new texture. A missing file makes no
    // texture (logged by the loader).
    static void loadTextures(const GameState& gameState);
    // The material "Test/" + icon in "tempRes" (once: characters share icons),
    // showing the icon's texture when there is one: alpha blended, no depth check,
    // no lighting, linear filtering without mipmaps.
    static void createMaterial(const std::string& icon);
};
