/*
 * Appends each chunk to the framer, then loops over every complete value the framer yields: parse
 * it as a JSON object, then hand it to Rooms::handle. The first failure records a refusal and ends
 * feeding for good.
 */
#include "ClientStream.h"

ClientStream::ClientStream(Rooms& rooms, ClientId client) : mRooms(rooms), mClient(client) {}

bool ClientStream::feed(const char* data, size_t size)
{
    // Once refused, later bytes never reach the framer.
    if(!mRefusal.empty())
        return false;
    mFramer.append(data, size);
    std::string value;
    for(;;)
    {
        switch(mFramer.next(value))
        {
        case lobbynet::JsonFramer::Result::NeedMore:
            // A partial value stays buffered in the framer for the next feed.
            return true;
        case lobbynet::JsonFramer::Result::Overflow:
            return refuse("a value grew past " + std::to_string(MaxValueBytes) + " bytes");
        case lobbynet::JsonFramer::Result::Value:
            break;
        }
        const std::optional<lobbynet::Json> request = lobbynet::parseJsonObject(value);
        if(!request)
            return refuse("it sent bytes that are not a JSON object");
        if(!mRooms.handle(mClient, *request))
            return refuse("it sent a request the lobby does not know");
    }
}

bool ClientStream::refuse(const std::string& why)
{
    mRefusal = why;
    mFramer.clear();
    return false;
}
