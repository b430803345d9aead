// How many of something each address holds at once (kw-lobby's open connections,
// the running races its hosts started), under a cap, by the address's counting
// key (addressKey) or a rules' origin name. What is taken under a key is given
// back under that same key, which the holder keeps: nothing looks the address up
// again. Memory: one entry per key that holds something.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

class AddressCounts
{
public:
    // True, and one more counted, when key holds fewer than cap.
    bool take(const std::string& key, size_t cap);
    // One fewer under key, as take counted it.
    void giveBack(const std::string& key);
    size_t held(const std::string& key) const;

private:
    std::unordered_map<std::string, size_t> mHeld;   // never 0
};
