// Player names end up as settings sections ("<name> parameters"), list items,
// overlay text and log lines. The characters that would break those syntaxes
// ([ ] { } , = and control characters, line breaks included) are refused when
// typed and stripped when a name arrives from a file or a peer; blanks around a
// name are dropped when it is stored.
#pragma once

#include <string>

bool isPlayerNameCharacter(char c);
std::string sanitizePlayerName(const std::string& name);
