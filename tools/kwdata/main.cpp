/*
 * Command-line entry of kwdata: main drops the program name, takes the first argument as the
 * subcommand and hands the remaining arguments to the matching run function, whose return value
 * becomes the exit status. The helpers defined here are shared by those run functions: one starts
 * the tool engine with its log, one opens a data folder into a GameState, and usage prints a
 * message and the help text and returns 2. A missing or unknown subcommand ends in usage.
 */
#include "KwData.h"

#include "ToolEngine.h"

#include <iostream>

namespace
{
    // Printed whole to standard error by usage, after any message, whenever a subcommand's
    // arguments do not fit.
    const char* const helpText =
        "usage: kwdata pf list ARCHIVE              every file: path, offset, size\n"
        "       kwdata pf cat ARCHIVE FOLDER NAME   the file's bytes to standard output\n"
        "       kwdata str decode|encode [--key N]  unscramble or scramble standard input\n"
        "       kwdata player PLAYER_FOLDER         player.str of that folder, as read\n"
        "       kwdata hiscores STORE [PLAYER_FOLDER]  the hiscore tables, the player's over the store's\n"
        "       kwdata state DATA_DIR [--user PLAYER_FOLDER]  what the game reads at start-up\n"
        "       kwdata de2 [ARCHIVE FOLDER] FILE    a model: parts, triangles, texture and terrain names\n"
        "       kwdata tex [ARCHIVE FOLDER] FILE    a texture: size and pixel format\n"
        "       kwdata ghosts FILE                  a ghost file: sections, times, samples, characters\n"
        "       kwdata track DATA_DIR TRACK [--strength N]  what the track readers read\n"
        "       kwdata collide DATA_DIR TRACK|FILE [--sphere X,Y,Z,R] [--segment X,Y,Z,DX,DY,DZ] ...\n"
        "                                           track collision queries, one JSON line each (file coordinates)\n"
        "       kwdata car DATA_DIR CAR [--track TRACK --slot N]  a car's filled set-up record, as JSON\n"
        "       kwdata avi FILE | DATA_DIR NAME [--frames DIR] [--audio FILE.wav]\n"
        "                                           a video (NAME: of gameshell.pf): streams and frames as\n"
        "                                           JSON; every picture as frame_NNNN.ppm, the sound as WAV\n";
}

namespace KwData
{
    void startEngine()
    {
        // Every subcommand that needs the engine goes through here, so all of them log to the same
        // file name.
        ToolEngine::start("kwdata.log");
    }

    bool openData(const std::string& dataDir, GameState& state)
    {
        // The result is what each subcommand checks before it reads anything, returning 1 when it
        // is false.
        return ToolEngine::openData("kwdata", dataDir, state);
    }

    int usage(const std::string& message)
    {
        // An empty message prints only the help, which is what main does when no subcommand is
        // given.
        if(!message.empty())
            std::cerr << "kwdata: " << message << "\n";
        std::cerr << helpText;
        // Exit status 2 marks wrong arguments, apart from the 1 that subcommands return when
        // reading fails.
        return 2;
    }
}

int main(int argc, char** argv)
{
    // argv + 1 skips the program name, so args[0] is the subcommand.
    const KwData::Args args(argv + 1, argv + argc);
    if(args.empty())
        return KwData::usage("");
    // Each run function sees only its own arguments, with the subcommand already removed.
    const KwData::Args rest(args.begin() + 1, args.end());
    if(args[0] == "pf")
        return KwData::runPf(rest);
    if(args[0] == "str")
        return KwData::runStr(rest);
    if(args[0] == "player")
        return KwData::runPlayer(rest);
    if(args[0] == "hiscores")
        return KwData::runHiscores(rest);
    if(args[0] == "state")
        return KwData::runState(rest);
    if(args[0] == "de2")
        return KwData::runDe2(rest);
    if(args[0] == "tex")
        return KwData::runTex(rest);
    if(args[0] == "ghosts")
        return KwData::runGhosts(rest);
    if(args[0] == "collide")
        return KwData::runCollide(rest);
    if(args[0] == "track")
        return KwData::runTrack(rest);
    if(args[0] == "car")
        return KwData::runCar(rest);
    if(args[0] == "avi")
        return KwData::runAvi(rest);
    // Anything not matched above, including a misspelt subcommand, gets the help with its name in
    // the message.
    return KwData::usage("unknown subcommand " + args[0]);
}
