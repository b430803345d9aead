/*
 * Resets a part by assigning a default-constructed value, which drops every list.
 */
#include "formats/MSHData.h"

void MSHData::clear()
{
    *this = MSHData();
}
