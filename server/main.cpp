// kw-lobby: the lobby server and session host of networked play. Not written yet.
#include <cstdio>

int main()
{
    std::fprintf(stderr, "kw-lobby: not written yet\n");
    return 2;
}
