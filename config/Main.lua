-- Kartwell Vavura: tunable settings, read by dotted key ("Scene.Mirror.FOV").
-- The game runs this script once at start-up and calls main() before each race.

Main = {
    LevelLogDetailed = false,       -- true: the engine log at its most verbose
    FrameStatistics = 0,            -- seconds between a race's frame statistics lines in Ogre.log; 0: none
    ComputerDrivesPlayer = false,   -- true: a computer driver steers the player's car (unattended runs)
    ComputerDrivesPlayerAfter = 0,  -- seconds after the start before that driver takes the wheel
    LapsCount = 0,                  -- laps of every race; 0: as many as the track has
    HoldStart = false,              -- true: a local race pauses itself before its start lights and at "go"
    LogFrames = false,              -- true: Ogre.log says when each frame has reached the window
}

Data = {
    -- One-byte key of the older game's scrambled settings files (".str").
    -- Leave unset for the generated sample data; whoever owns the older
    -- game's data sets it to that data's key, for example SettingsKey = 42.
    -- SettingsKey = 42,

    -- The player name that opens every championship strength at once.
    UnlockPlayerName = "zazidovad",
}

Window = {
    FSAA = "0",                     -- render-system option texts, as strings
    VSyncInterval = "1",
}

Scene = {
    AICamIndex = 0,                 -- which computer car the camera follows when IsCamToAI
    IsCamToAI = false,
    Mirror = {
        RTTSize = { w = 512, h = 128 },
        Aspect = 4.0,
        FOV = 30.0,                 -- degrees, vertical
    },
    ShadowMapSize = 1024,
    TerrainScene = {
        IsDebugLights = false,
        IsDebugLightsSizeAsRange = false,
    },
}

Model = {
    ShadowLightOuterAngle = 90.0,
    ShadowLightInnerAngle = 80.0,
    ShadowLightDistance = 100.0,
    Sfx = {
        ReferenceDist = 20.0,
    },
    Mesh = {
        IsBB = false,
        IsTangents = false,
    },
    Material = {
        IsOverrideSubMaterials = true,
        SingleSubMaterial = "Test/Car",
        SingleSubMaterialExclude = "Test/CarExclude",
        SingleSubMaterialNoAtt = "Test/CarNoAtt",
        SingleSubMaterialAI = "Test/CarAI",
        SingleSubMaterialAIFog = "Test/CarAIFog",
        SingleAmbient = { r = 0.6, g = 0.6, b = 0.6 },
        SingleDiffuse = { r = 1.0, g = 1.0, b = 1.0 },
        SingleSpecular = { r = 0.3, g = 0.3, b = 0.3, power = 32.0 },
    },
}

Terrain = {
    Mesh = {
        IsTangents = false,
        IsBB = false,
        IsBS = false,
    },
    Scene = {
        IsAdjustNormals = true,
        AdjustNormalsAngleThreshold = 60.0,
        IsDebugLLT = false,
        IsDebugExclusion = false,
        IsDebugAI = false,
    },
    Material = {
        IsMaskLights = false,
        SingleSubMaterial = "Test/Terrain",
        SingleSubMaterialFog = "Test/TerrainFog",
        SingleSubMaterialNoShadow = "Test/TerrainNoShadow",
        SingleSubMaterialNoShadowFog = "Test/TerrainNoShadowFog",
        SingleSubMaterialArray = "Test/TerrainArray",
        DefaultTextureName = "",
        IsOverrideDefaultTextureWithTransparentForSubMaterials = false,
    },
}

-- Called before each race is built; a place for per-race tweaks.
function main()
end
