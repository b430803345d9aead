#include "scene/StaticMeshProcesser.h"

#include "formats/TRALoader.h"
#include "state/GameState.h"
#include "state/PFLoader.h"
#include "state/STRKartwell.h"

#include <algorithm>
#include <cmath>

void StaticMeshProcesser::loadTerrainMaps(GameState& gameState)
{
    loadTerrainMaps(gameState.getPFLoaderData(),
                    gameState.getSTRKartwell().getBaseDir(gameState.getTrackNameAsOriginal()));
}

void StaticMeshProcesser::loadTerrainMaps(const PFLoader& store, const std::string& folder)
{
    const TRALoader loader;
    for(const std::string& name : mTerrainNames)
    {
        // A missing or damaged map leaves its terrain without surfaces; the
        // reader has logged what was wrong with a damaged one.
        std::shared_ptr<Ogre::Image> image;
        if(loader.load(store, "data/tracks/" + folder + "/terrains", name, image) && image)
            mTerrainMaps.emplace(name, image);
    }
}

void StaticMeshProcesser::clearTerrainMaps()
{
    mTerrainMaps.clear();
    mTerrainNames.clear();
}

const Ogre::Image* StaticMeshProcesser::getTerrainMap(const std::string& name) const
{
    if(name.empty())
        return nullptr;
    const auto it = mTerrainMaps.find(name);
    return it == mTerrainMaps.end() ? nullptr : it->second.get();
}

void StaticMeshProcesser::setTerrainMap(const std::string& name, std::shared_ptr<Ogre::Image> map)
{
    if(map)
        mTerrainMaps[name] = std::move(map);
}

int StaticMeshProcesser::getTerrainType(const Ogre::Image* map, Ogre::Vector2 uv) const
{
    if(!map || map->getWidth() == 0 || map->getHeight() == 0 || !std::isfinite(uv.x) || !std::isfinite(uv.y))
        return -1;
    // Nearest cell, a fraction of exactly one half going down; tiled
    // coordinates beyond 0 to 1 are held at the map's edge.
    const auto cell = [](float t, uint32_t size) {
        const float x = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(size - 1);
        const float whole = std::floor(x);
        const uint32_t index = static_cast<uint32_t>(whole) + (x - whole > 0.5f ? 1u : 0u);
        return std::min(index, size - 1);
    };
    const uint32_t column = cell(uv.x, map->getWidth()), row = cell(uv.y, map->getHeight());
    // Rounded, not truncated: a cell of 3 reads back as 3/255, which times 255
    // can land just below 3.
    const int value = std::clamp(static_cast<int>(std::lround(map->getColourAt(column, row, 0).r * 255.0f)), 0, 15);
    return static_cast<size_t>(value) < mTerrainData.size() ? value : -1;
}
