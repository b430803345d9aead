/*
 * Keeps one count per key in a map: take refuses at cap or above, giveBack decrements and erases
 * at zero, and held reads an absent key as 0.
 */
#include "AddressCounts.h"

bool AddressCounts::take(const std::string& key, size_t cap)
{
    if(held(key) >= cap)
        return false;
    ++mHeld[key];
    return true;
}

void AddressCounts::giveBack(const std::string& key)
{
    const auto found = mHeld.find(key);
    if(found != mHeld.end() && --found->second == 0)
        mHeld.erase(found);
}

size_t AddressCounts::held(const std::string& key) const
{
    const auto found = mHeld.find(key);
    return found == mHeld.end() ? 0 : found->second;
}
