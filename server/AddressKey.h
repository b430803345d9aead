// The one rule for what kw-lobby counts as one address, for every per-address
// limit (connections, room requests, room list answers, running races): an IPv4
// address as it is, an IPv4-mapped IPv6 address as its IPv4 address, and any
// other IPv6 address as its /64, which one household or one hosted machine holds
// whole. A few operations on sixteen bytes; no state.
#pragma once

#include <asio/ip/address.hpp>

#include <string>

// "192.0.2.7", or "2001:db8:1:2::/64" for every address of that /64.
std::string addressKey(const asio::ip::address& address);
