// Entry point of the game: "kartwell [saferun]". With "saferun" the stored video
// options (resolution, vsync, full screen) are not read. Exit status 0 after a
// normal end; 1 after a fatal error, which is shown first. Here the program is
// put together: the game's own modes and cars go to the application object.
#include "app/BaseApp.h"
#include "app/DefaultGameModeFactory.h"
#include "platform/CrashReport.h"
#include "platform/MessageBox.h"
#include "platform/StopSignal.h"
#include "vehicles/KWCarFactory.h"

#include <OgreException.h>

#include <cstring>
#include <exception>

int main(int argc, char** argv)
{
    const bool safeRun = argc > 1 && std::strcmp(argv[1], "saferun") == 0;
    platform::installCrashReport();
    platform::installStopSignalHandlers();

    DefaultGameModeFactory modes;
    const KWCarFactory cars;
    BaseApp app(modes, cars);
    try
    {
        return app.go(safeRun) ? 0 : 1;
    }
    catch(const Ogre::Exception& e)
    {
        platform::showErrorMessageBox("An exception has occured!", e.getFullDescription());
    }
    catch(const std::exception& e)
    {
        platform::showErrorMessageBox("An exception has occured!", e.what());
    }
    return 1;
}
