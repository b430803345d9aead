// The lines the game writes to the engine log. Error lines the game adds itself
// read "[CRITICAL]: [where]: message"; texts the design gives, and the ordinary
// lines, are logged as they stand. All are dropped quietly before the engine's
// log exists.
#pragma once

#include <string>

void logCritical(const std::string& where, const std::string& message);
void logCriticalText(const std::string& text);
void logNormalText(const std::string& text);
