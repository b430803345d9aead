/*
 * Builds the English texts of the optional patch. trackDescription composes a description from the
 * track's place in SampleWorld::tracks(), and biography composes one from the catalogue's
 * character title. add writes each non-empty text as english.blah, under the track's folder or
 * under the character's biography folder.
 */
#include "SampleTexts.h"

#include "SampleWorld.h"

#include "state/STRKartwell.h"
#include "writers/PFWriter.h"

namespace SampleTexts
{
    namespace
    {
        // The surfaces by track, in "available tracks" order.
        const char* const surfaces[] = {"sand and packed dirt", "smooth tarmac", "wet concrete", "gravel and roots",
                                        "rock and rail sleepers", "snow over ice", "cobbles and tarmac",
                                        "grass and clay", "rubber mats", "polished ice", "loose leaves", "mud"};
        // The track whose description is missing.
        const char* const Undescribed = "Vededadaz1 track";
    }

    std::string trackDescription(const std::string& trackId)
    {
        const auto& tracks = SampleWorld::tracks();
        // Only the first championshipTrackCount() tracks get a description, and the second bound
        // keeps the index inside the list. Surfaces wrap every twelve places, and the length grows
        // by 150 m per place: the track at place 2 gets 800 + 300 = 1100 m.
        for(size_t i = 0; i < SampleWorld::championshipTrackCount() && i < tracks.size(); ++i)
        {
            if(tracks[i].id != trackId || trackId == Undescribed)
                continue;
            // Running text with the two markers the track screen puts on lines of their own.
            return tracks[i].title + ": a made-up course of the sample world, " + std::to_string(tracks[i].laps) +
                   " laps of bends and jumps for anyone who dares. Track surface: " + surfaces[i % 12] +
                   ". Length: " + std::to_string(800 + 150 * i) + " m.";
        }
        // Reached for a track beyond the championship places, for an unknown id, or for
        // Undescribed, which is skipped even when its id matches.
        return {};
    }

    std::string biography(const std::string& characterId)
    {
        STRKartwell catalogue;
        const std::string title = catalogue.getCharacterTitle(characterId);
        // A character needs both a title and a biography folder in the catalogue; otherwise the
        // empty result makes add write nothing for it.
        if(title.empty() || catalogue.getCharacterFolderForBio(characterId).empty())
            return {};
        // 0xE9, an accented e in the older game's texts, which the screen shows as "y".
        return title + " grew up beside the sample track and has raced there ever since. Caf\xe9 owner by day, " +
               "driver by night, " + title + " never brakes before the last bend.\nFavourite snack: toast.";
    }

    void add(PFWriter& patch)
    {
        STRKartwell catalogue;
        for(const SampleWorld::Track& track : SampleWorld::tracks())
        {
            const std::string text = trackDescription(track.id);
            if(!text.empty())
                patch.addFile("data/tracks/" + track.folder, "english.blah", text);
        }
        for(const SampleWorld::Character& character : SampleWorld::characters())
        {
            // The folder is looked up again here because biography returns only the text.
            const std::string text = biography(character.id);
            if(!text.empty())
                patch.addFile("data/gameshell/bios/" + catalogue.getCharacterFolderForBio(character.id),
                              "english.blah", text);
        }
    }
}
