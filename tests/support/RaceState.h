// A game state started on the sample world with the last race's positions and
// results board, for the race rules that read them (results board,
// championship, grid), and a mode context around it for the mode switcher. The
// catalogue's global keys can be changed first ("available tracks", ...).
// Header only: it is compiled into the tests that use it.
#pragma once

#include "app/ModeContext.h"
#include "media/MusicProcessor.h"
#include "media/SoundsProcesser.h"
#include "rules/LapController.h"
#include "rules/finishBoardElement.h"
#include "state/GameState.h"
#include "state/STRLoader.h"
#include "support/GameData.h"
#include "support/LogCapture.h"

#include "SampleWorld.h"
#include "vehicles/KWCarFactory.h"
#include "writers/PFWriter.h"
#include "writers/STRWriter.h"

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

class RaceState
{
public:
    RaceState() : RaceState(std::map<std::string, std::string>()) {}
    // One global key of "kartwell.str" replaced, with its whole value text.
    RaceState(const std::string& key, const std::string& value)
        : RaceState(std::map<std::string, std::string>{{key, value}})
    {
    }
    // keys: global keys of "kartwell.str" to replace, each with its whole value text.
    explicit RaceState(const std::map<std::string, std::string>& keys)
    {
        if(!keys.empty())
            writeStore(editedCatalogue(keys));
        state.mUserDir = data.path();
        state.initOriginalData();
    }

    const LapController* positions() const { return mPositions.get(); }
    const std::vector<finishBoardElement>* board() const { return mBoard.get(); }

    // For the mode switcher, which hands the last race's results on through it.
    // The context keeps the addresses of the services it is given.
    ModeContext context() const
    {
        ModeContext c(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, const_cast<GameState&>(state), nullptr,
                      const_cast<SoundsProcesser&>(mSounds), const_cast<MusicProcessor&>(mMusic));
        c.setLapController(mPositions);
        c.setFinishBoard(mBoard);
        return c;
    }

    void setPositions(std::shared_ptr<const LapController> positions) { mPositions = std::move(positions); }
    void setBoard(const std::vector<finishBoardElement>& board)
    {
        mBoard = std::make_shared<const std::vector<finishBoardElement>>(board);
    }

    LogCapture log;
    GameData data;
    GameState state{KWCarFactory()};

private:
    static std::string editedCatalogue(const std::map<std::string, std::string>& keys)
    {
        std::istringstream in(SampleWorld::kartwellText());
        std::string out, line;
        while(std::getline(in, line))
        {
            for(const auto& [key, value] : keys)
            {
                if(line.compare(0, key.size() + 3, key + " = ") == 0)
                    line = key + " = " + value + "\r";
            }
            out += line + "\n";
        }
        return out;
    }

    void writeStore(const std::string& kartwell) const
    {
        const unsigned char key = STRLoader::getKey();
        PFWriter store;
        store.addFile("", "readme.txt", "store.pf");
        SampleWorld::addStore(store, key, kartwell);
        data.dir().write("store.pf", store);
    }

    SoundsProcesser mSounds;
    MusicProcessor mMusic;
    std::shared_ptr<const LapController> mPositions;
    std::shared_ptr<const std::vector<finishBoardElement>> mBoard;
};
