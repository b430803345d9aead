// The error lines the game writes to the engine log. Lines the game adds itself
// read "[CRITICAL]: [where]: message"; texts the design gives are logged as they
// stand. Both are dropped quietly before the engine's log exists.
#pragma once

#include <string>

void logCritical(const std::string& where, const std::string& message);
void logCriticalText(const std::string& text);
