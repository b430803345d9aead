// Strength of the computer drivers of a race; also the championship strengths
// that the player's level opens.
#pragma once

enum AIStrength : int
{
    Novice = 0,
    Advanced = 1,
    Expert = 2,
    Insane = 3
};
