// Text that came from a file or a peer (player names above all) on its way to an
// overlay caption: the engine's captions throw on text that is not UTF-8, so
// every byte that breaks the encoding shows as '?'. Linear in the text's length.
#pragma once

#include <string>

std::string toDisplayText(const std::string& text);
