// The credits and the story that the credits and about screens show once their
// videos end: fixed texts, wrapped to the screen once when the menu is built and
// sized so that they fill about 85% of its height.
#include "menus/UIMainMenuLabels.h"

#include <OgreTextAreaOverlayElement.h>

#include <algorithm>
#include <cmath>

namespace
{
    constexpr float StartSize = 5.0f;
    constexpr float SizeStep = 0.1f;
    constexpr float FilledShare = 0.85f;
}

const char* const UIMainMenuLabels::CreditsText =
    "For everyone who ever raced a friend to the corner shop and swore they had won.\n"
    "\n"
    "Game Design: Mirela Oskarsdottir, Tobin Achterberg, Sunniva Kalnins\n"
    "\n"
    "Programming: Tobin Achterberg (lead), Ilse Varga-Moreno, Kwame Lindqvist, Pavla Ostrowicz, Dorian Feeney\n"
    "\n"
    "Physics and Handling: Kwame Lindqvist, Anouk Terhaar\n"
    "\n"
    "Artificial Drivers: Pavla Ostrowicz, Ruben Szalai\n"
    "\n"
    "Art Direction: Sunniva Kalnins\n"
    "\n"
    "Tracks and Worlds: Emeric Dubrovnik-Hale, Oona Fairweather, Lasse Brekke, Tamsin Okafor\n"
    "\n"
    "Cars and Characters: Oona Fairweather, Yusuf Demirel, Greta Halvorsen, Nils Ambrosetti\n"
    "\n"
    "Animation and Video: Greta Halvorsen, Bastian Quill, Ilona Marek\n"
    "\n"
    "Music: The Vavura Brass Club, Hedda Stolz, Marlon Pike\n"
    "\n"
    "Sound Effects: Marlon Pike, Ines Carvalho-Lund\n"
    "\n"
    "Testing: Ruben Szalai (lead), Amara Ndiaye, Felix Brandauer, Jorinde Vos, Callum Reyes, Tereza Hlavac, "
    "and the whole night shift of the Tarnwick garage\n"
    "\n"
    "Production: Mirela Oskarsdottir, Henrik Solberg\n"
    "\n"
    "Thanks to: our families, who lent us their evenings; the Lowmoor Kart Circuit, which lent us its bends; "
    "the Friday football team, which lent us its patience; and the players who kept racing long after the last "
    "patch.\n"
    "\n"
    "No kart was harmed in the making of this game. Several were mildly embarrassed.";

const char* const UIMainMenuLabels::AboutText =
    "The story\n"
    "\n"
    "Far beyond the salt flats lies Vavura, a land of red canyons, frozen mine shafts and roads that nobody "
    "remembers building. Its people settle every quarrel the same way: with a race.\n"
    "\n"
    "Once a year the old engineer Tarnwick opens the gates of his garage and lets anyone with a kart and a "
    "little courage take part in the Kartwell Cup. He built the first track himself, from the desert to the sea, "
    "and he still drives the hot lap on every one of them before the season starts.\n"
    "\n"
    "The racers come from everywhere: miners with soot on their goggles, twins who never agree on a line, a "
    "retired postman who knows every shortcut, and a mysterious driver in a silver helmet who has never said a "
    "word. Each of them wants the cup, and each of them has a reason.\n"
    "\n"
    "The tracks are not kind. Sand drifts across the desert road, the speedway punishes every late brake, and the "
    "mine shaft has corners that only the brave take flat out. Weapons are allowed, but only the ones Tarnwick "
    "hands out himself.\n"
    "\n"
    "The Prizes\n"
    "\n"
    "Win a championship and new tracks, cars and drivers open up for you. Beat Tarnwick's hot lap on a track and "
    "he will hand you a fruit from his famous garden, the rarest trophy in all of Vavura.";

float UIMainMenuLabels::fitText(std::string& text, float width, float screenHeight, const Ogre::Font* font,
                                float spaceWidth, float maxSize)
{
    const std::string original = text;
    float size = StartSize;
    // Whole steps count the sizes, so the float never drifts past the largest one.
    for(unsigned int step = 1;; ++step)
    {
        size = StartSize + SizeStep * float(step);
        // The engine keeps a text's character height in whole pixels: measure what it will draw.
        const float height = std::floor(charHeight(screenHeight, size));
        text = original;
        wrapText(text, width, font, spaceWidth, height);
        const auto breaks = float(std::count(text.begin(), text.end(), '\n'));
        // A text too short to fill the screen stops at the largest size.
        if(height * breaks >= FilledShare * screenHeight || size >= maxSize)
            return size;
    }
}

void UIMainMenuLabels::createLabelsOptionsCreditsAbout(const Ogre::Matrix4& screen)
{
    const float width = screen[0][0] * DesignWidth;
    const float height = viewportHeight(screen);
    auto fitted = [&](const char* text) {
        UILabel* label = createMenuLabel(screen, "", 10, 10, 26.0f, "", true);
        Ogre::TextAreaOverlayElement* area = label->mTextArea;
        const float wrapWidth = width - area->getLeft() - width / 50.0f;
        std::string caption = text;
        const float size = fitText(caption, wrapWidth, height, area->getFont().get(), area->getSpaceWidth());
        area->setCharHeight(charHeight(height, size));
        area->setHeight(charHeight(height, size));
        area->setCaption(toCaption(caption));
        return label;
    };
    mCreditsText = fitted(CreditsText);
    mAboutText = fitted(AboutText);
}
