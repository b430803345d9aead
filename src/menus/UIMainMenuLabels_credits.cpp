// The credits and the story that the credits and about screens show once their
// videos end: fixed texts, wrapped to the screen once when the menu is built and
// sized so that they fill about 85% of its height.
#include "menus/UIMainMenuLabels.h"

#include <OgreTextAreaOverlayElement.h>

#include <algorithm>
#include <cmath>

namespace
{
    // The first size tried is one step above this, 5.1.
    constexpr float StartSize = 5.0f;
    // The size at step n is 5.0 + 0.1·n, so step 10 tries 6.0.
    constexpr float SizeStep = 0.1f;
    // Share of the screen height that the wrapped lines must cover before the search stops.
    constexpr float FilledShare = 0.85f;
}

// Paragraphs are split by blank lines. Each "\n" here is counted as a line break by fitText, as
// are those that wrapping adds.
const char* const UIMainMenuLabels::CreditsText =
    "For Tarnwick's night shift: everyone who stayed late to chase one more bug, one more bend and one "
    "more tenth of a second, and then stayed a little later to race it again.\n"
    "\n"
    "Project Lead and Game Design: Mirela Oskarsdottir, with Tobin Achterberg and Sunniva Kalnins; "
    "handling notes from everyone who ever drove the test track\n"
    "\n"
    "Engine, Scenes and Rendering: Tobin Achterberg (lead), Ilse Varga-Moreno, Dorian Feeney; skies, fog, "
    "particles and the rear-view mirror by Lasse Brekke and Anouk Terhaar\n"
    "\n"
    "Physics, Handling and Collisions: Kwame Lindqvist (lead), Anouk Terhaar, Pavla Ostrowicz; suspension "
    "and tyre curves by Henrik Solberg\n"
    "\n"
    "Computer Drivers and Race Rules: Pavla Ostrowicz (lead), Ruben Szalai, Henrik Solberg; "
    "championships, trophies and hot laps by Greta Halvorsen\n"
    "\n"
    "Data Readers, File Formats and Tools: Ilse Varga-Moreno (lead), Emeric Dubrovnik-Hale, Tamsin "
    "Okafor, Lasse Brekke; the data inspector and the race simulator by Jorinde Vos\n"
    "\n"
    "Menus, Race Display and Trophies: Sunniva Kalnins (lead), Oona Fairweather, Greta Halvorsen, Nils "
    "Ambrosetti; fonts, icons and the dashboard by Oona Fairweather\n"
    "\n"
    "Sound, Music and Video: Marlon Pike (lead), Hedda Stolz, Ines Carvalho-Lund, Bastian Quill; the menu "
    "tunes played and recorded by the Vavura Brass Club in Hedda Stolz's kitchen\n"
    "\n"
    "Networked Play and the Lobby Server: Dorian Feeney (lead), Yusuf Demirel, Ilona Marek, Callum Reyes; "
    "the room browser, the chat and the lobby's one-thread loop by Yusuf Demirel\n"
    "\n"
    "Sample Data, Testing and Continuous Integration: Ruben Szalai (lead), Amara Ndiaye, Felix Brandauer, "
    "Jorinde Vos, Tereza Hlavac, and each player who sent us a save file that broke something\n"
    "\n"
    "Built on, for Graphics and Windows: OGRE, the Object-Oriented Graphics Rendering Engine, with "
    "FreeImage, FreeType and zziplib; Mesa; the X Window System libraries\n"
    "\n"
    "Built on, for Sound, Input, Scripts and Data: SFML with OpenAL Soft, libvorbis and libogg; OIS, the "
    "Object Oriented Input System; Lua; SimpleIni; nlohmann-json; Asio\n"
    "\n"
    "Built and Checked with: CMake, Ninja, GCC, Clang and libFuzzer, GoogleTest, Google Benchmark, Xvfb, "
    "xdotool, ImageMagick, FFmpeg and jq; and the Debian project, which packages them all\n"
    "\n"
    "Thanks to: each author and maintainer of the libraries and tools above, who gave their work away so "
    "that others could build on it; the people who answer questions on mailing lists at three in the "
    "morning; our families, who lent us their evenings; the Friday football team, who lent us their "
    "patience; and everyone who ever raced a friend to the corner shop and swore they had won.";

// Built like CreditsText: headings and paragraphs on lines of their own, split by blank lines, all
// counted when the text is fitted.
const char* const UIMainMenuLabels::AboutText =
    "The story\n"
    "\n"
    "Far beyond the salt flats lies Vavura, a land of red canyons, frozen mine shafts, drowned valleys "
    "behind a great dam and roads that nobody remembers building. Its people settle every quarrel the "
    "same way: with a race. A dispute over a goat, a fence or a wedding date is decided by three laps, "
    "and the loser buys the lemonade for everyone who watched.\n"
    "\n"
    "Once a year the old engineer Tarnwick opens the gates of his garage at the edge of the desert and "
    "lets anyone with a kart and a little courage take part in the Kartwell Cup. He built the first track "
    "himself, from the dunes to the speedway, with a shovel, a borrowed steamroller and a great deal of "
    "shouting, and he still drives a hot lap on every track before the season starts, to remind everyone "
    "who built them.\n"
    "\n"
    "The racers come from everywhere: miners with soot on their goggles, twins who never agree on a line, "
    "a retired postman who knows every shortcut, a cook who races in her apron, and a quiet driver in a "
    "silver helmet who has never said a word. Each of them picks a kart from Tarnwick's yard, from the "
    "rattling pickup to the skeeto, and each of them wants the cup for a reason of their own.\n"
    "\n"
    "The tracks are not kind. Sand drifts across the desert road, the speedway punishes every late brake, "
    "the forest climbs in switchbacks above the clouds, and the mine shaft has corners that only the "
    "brave take flat out. Further on wait the ice, the city by night, the stunt park and the luge, but "
    "Tarnwick opens those only to drivers who have proved themselves.\n"
    "\n"
    "Weapons are allowed, but only the ones Tarnwick hands out himself, and he counts them back in after "
    "every race. Nobody has ever seen him lose his temper, except once, when somebody painted his "
    "favourite kart pink; the culprit has never been found, and the kart is still pink, though it never "
    "won.\n"
    "\n"
    "The Prizes\n"
    "\n"
    "Every championship has four strengths: Novice, Advanced, Expert and Insane. Win one and Tarnwick "
    "unlocks more of Vavura for you: new tracks first, then the faster cars, and at the end the luge and "
    "the supercar he keeps under a sheet in the back of the garage. Place first in every race of a "
    "championship and he will shake your hand, which he does rarely.\n"
    "\n"
    "Behind the garage grows Tarnwick's famous garden, and its fruit are the rarest trophies in Vavura. "
    "He hands out an apple, a banana, an orange and nine others for winning championships, for winning "
    "every race of one, for winning the hardest ones with a chosen car, and for beating his own hot lap "
    "on a track. One prize nobody wants: a brussel sprout, for the driver who comes last in every race.";

// Example: with a screen height of 1000 the target is 850. If a size floors to a height of 20 and
// its wrap has 43 breaks, 860 ≥ 850 and that size is returned. The first size that fills the
// screen wins.
float UIMainMenuLabels::fitText(std::string& text, float width, float screenHeight, const Ogre::Font* font,
                                float spaceWidth, float maxSize)
{
    // wrapText edits in place, so each size rewraps the untouched original. Without this copy,
    // breaks from earlier sizes would pile up.
    const std::string original = text;
    // Overwritten on the first pass, because the loop returns only from inside.
    float size = StartSize;
    // Whole steps count the sizes, so the float never drifts past the largest one.
    for(unsigned int step = 1;; ++step)
    {
        // Deriving the size from the step count avoids the error that adding 0.1 again and again
        // would build up. maxSize 60 is reached near step 550.
        size = StartSize + SizeStep * float(step);
        // The engine keeps a text's character height in whole pixels: measure what it will draw.
        const float height = std::floor(charHeight(screenHeight, size));
        text = original;
        wrapText(text, width, font, spaceWidth, height);
        // Breaks are counted, not lines: n breaks mean n + 1 lines, so the last line never counts
        // toward the share. Blank lines do count.
        const auto breaks = float(std::count(text.begin(), text.end(), '\n'));
        // A text too short to fill the screen stops at the largest size.
        if(height * breaks >= FilledShare * screenHeight || size >= maxSize)
            return size;
    }
}

void UIMainMenuLabels::createLabelsOptionsCreditsAbout(const Ogre::Matrix4& screen)
{
    // The screen matrix's horizontal scale times the design width gives the screen width in
    // pixels.
    const float width = screen[0][0] * DesignWidth;
    const float height = viewportHeight(screen);
    auto fitted = [&](const char* text) {
        // A fixed label, white and deaf to clicks, at design point (10, 10). Its size of 26 and
        // empty caption are replaced below once the fitted size is known.
        UILabel* label = createMenuLabel(screen, "", 10, 10, 26.0f, "", true);
        Ogre::TextAreaOverlayElement* area = label->mTextArea;
        // Wrap width leaves the label's left offset plus a right margin of 1/50 of the width.
        // Example: width 1000 and left 10 give 1000 − 10 − 20 = 970.
        const float wrapWidth = width - area->getLeft() - width / 50.0f;
        std::string caption = text;
        // Font and space width come from the area as createMenuLabel set it up, so the measuring
        // matches the drawing.
        const float size = fitText(caption, wrapWidth, height, area->getFont().get(), area->getSpaceWidth());
        // Set from the unfloored charHeight; the engine keeps a whole-pixel height, the one
        // fitText measured with.
        area->setCharHeight(charHeight(height, size));
        area->setHeight(charHeight(height, size));
        // The caption is set after the height, with the line breaks that fitText left in it.
        area->setCaption(toCaption(caption));
        return label;
    };
    // Each text gets its own label, fitted once when the menu is built, not again on resize.
    mCreditsText = fitted(CreditsText);
    mAboutText = fitted(AboutText);
}
