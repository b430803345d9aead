// The car's three engine loops; the driven car updates them every step.
#include "vehicles/KWBaseCar.h"

#include "app/JxLuaManager.h"
#include "media/SoundSource.h"
#include "state/GameState.h"

namespace
{
    // Null loops are skipped, so this is callable before initSounds has made any loop and after
    // deinitSounds has reset them; only a source reporting state 2 is stopped.
    void stopIfPlaying(const std::shared_ptr<SoundSource>& loop)
    {
        if(loop && loop->getSourceState() == 2)
            loop->stopPlaying();
    }
}

void KWBaseCar::initSounds(lua_State* lua, const GameState& state)
{
    // Read once from Lua and given to every loop built below.
    const float referenceDistance = JxLuaManager().ReadScalarFloat("Model.Sfx.ReferenceDist", lua);
    // Old loops are stopped before being replaced; the assignments below then drop this object's
    // share of them.
    for(const std::shared_ptr<SoundSource>* loop : {&mSoundLow, &mSoundMid, &mSoundHigh})
        stopIfPlaying(*loop);

    const std::string folder = "data/cars/" + getCarPath(state) + "/sfx/enggears";
    const PFLoader& data = state.getPFLoaderData();
    // Cached so processSounds can multiply its per-step gains by the FX volume.
    mEngineGain = state.getFXVolume();
    // A computer car builds mSoundHigh alone, and processSounds then drives only that loop.
    if(mIsComputer)
    {
        // A computer car is heard by its high loop alone.
        mSoundHigh = std::make_shared<SoundSource>(folder, "eng_high.its", data);
        mSoundHigh->setReferenceDistance(referenceDistance);
        mSoundHigh->setLooping(true);
    }
    else
    {
        mSoundLow = std::make_shared<SoundSource>(folder, "eng_low.its", data);
        mSoundMid = std::make_shared<SoundSource>(folder, "eng_mid.its", data);
        mSoundHigh = std::make_shared<SoundSource>(folder, "eng_high.its", data);
        for(const std::shared_ptr<SoundSource>& loop : {mSoundLow, mSoundMid, mSoundHigh})
            loop->setReferenceDistance(referenceDistance);
        for(const std::shared_ptr<SoundSource>& loop : {mSoundLow, mSoundMid, mSoundHigh})
            loop->setLooping(true);
        mSoundLow->setGain(mEngineGain);
        mSoundMid->setGain(mEngineGain);
    }
    // Both branches create mSoundHigh, so its gain is set once here for either kind of car.
    mSoundHigh->setGain(mEngineGain);
}

void KWBaseCar::deinitSounds()
{
    // Pointers to the members, so reset() clears the members themselves rather than copies.
    for(std::shared_ptr<SoundSource>* loop : {&mSoundLow, &mSoundMid, &mSoundHigh})
    {
        stopIfPlaying(*loop);
        loop->reset();
    }
}
