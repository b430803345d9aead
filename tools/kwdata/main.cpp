#include "KwData.h"

#include <OgreLogManager.h>
#include <OgreRoot.h>

#include <iostream>
#include <memory>

namespace
{
    const char* const helpText =
        "usage: kwdata pf list ARCHIVE              every file: path, offset, size\n"
        "       kwdata pf cat ARCHIVE FOLDER NAME   the file's bytes to standard output\n"
        "       kwdata str decode|encode [--key N]  unscramble or scramble standard input\n"
        "       kwdata player PLAYER_FOLDER         player.str of that folder, as read\n"
        "       kwdata hiscores STORE [PLAYER_FOLDER]  the hiscore tables, the player's over the store's\n";

    class CriticalToStderr : public Ogre::LogListener
    {
    public:
        void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel level, bool, const Ogre::String&,
                           bool&) override
        {
            if(level == Ogre::LML_CRITICAL)
                std::cerr << message << "\n";
        }
    };
}

namespace KwData
{
    void startEngine()
    {
        static std::unique_ptr<Ogre::LogManager> log;
        static std::unique_ptr<Ogre::Root> root;
        static CriticalToStderr echo;
        if(root)
            return;
        log = std::make_unique<Ogre::LogManager>();
        log->createLog("kwdata.log", true, false, true)->addListener(&echo);
        root = std::make_unique<Ogre::Root>("", "", "");
    }

    int usage(const std::string& message)
    {
        if(!message.empty())
            std::cerr << "kwdata: " << message << "\n";
        std::cerr << helpText;
        return 2;
    }
}

int main(int argc, char** argv)
{
    const KwData::Args args(argv + 1, argv + argc);
    if(args.empty())
        return KwData::usage("");
    const KwData::Args rest(args.begin() + 1, args.end());
    if(args[0] == "pf")
        return KwData::runPf(rest);
    if(args[0] == "str")
        return KwData::runStr(rest);
    if(args[0] == "player")
        return KwData::runPlayer(rest);
    if(args[0] == "hiscores")
        return KwData::runHiscores(rest);
    return KwData::usage("unknown subcommand " + args[0]);
}
