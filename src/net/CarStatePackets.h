// The reading behind MultiplayerController::parseDataPacket and parseSharedData,
// with the JSON reading chosen: the controller reads quickly; the checks that
// hold the quick reading against nlohmann alone, and the benchmarks, ask for
// either. Every entry is a whole believable car, or nothing.
#pragma once

#include "net/MultiplayerSessionData.h"
#include "net/lobbynet/FlatJson.h"

#include <optional>
#include <string>
#include <vector>

namespace carstate
{
    // One entry per packet of the text: the car, or nothing when the packet is
    // no believable car (or, in the shared data, an element is no object).
    using Packets = std::vector<std::optional<MultiplayerSessionData>>;

    // The packets of text (one object, or with inArray an array of packets), or
    // nothing when text is no JSON text of that kind.
    std::optional<Packets> readPackets(const std::string& text, bool inArray, lobbynet::JsonReading reading);
}
