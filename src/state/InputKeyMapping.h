// The 20 actions the player can bind to keys and mouse buttons, in the order
// the bindings are stored in "player.str". A value above CheatGlider means "no
// action" (InputKeyMappingNone is what callers pass for it).
#pragma once

enum InputKeyMapping : int
{
    TurnLeft = 0,
    TurnRight,
    Accelerate,
    Brake,
    GearUp,
    GearDown,
    ChangeView,
    HandBrake,
    WeaponBurn,
    WeaponBomb,
    Nitro,
    DropCamera,
    CheatSticky,
    CheatSpider,
    CheatICBM,
    CheatApollo,
    CheatLunar,
    CheatJump,
    CheatHover,
    CheatGlider,
    InputKeyMappingNone
};

constexpr int InputKeyMappingCount = 20;
