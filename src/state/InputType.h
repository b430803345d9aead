// How the player steers: the game state's input type option, read by the
// physics (keyboard steering ramp) and the application shell (mouse forwarding).
#pragma once

enum InputType : int
{
    InputType_Keyboard = 0,   // the first keyboard set; the physics ramps the steering
    InputType_Mouse = 1       // mouse steering, keyboard actions from the second set
};
