/*
 * Builds the context that modes share by storing each handle it is given; the lap controller and
 * finish board start as empty shared pointers.
 */
#include "app/ModeContext.h"

// References are stored as addresses, so each referred object must outlive every copy.
ModeContext::ModeContext(Ogre::Root* root, Ogre::RenderWindow* renderWindow, InputHandler* inputHandler,
                         CustomTrayManager* trayManager, CustomOverlaySystem* overlaySystem, lua_State* pipeline,
                         GameState& gameState, BaseApp* baseApp, SoundsProcesser& soundsProcesser,
                         MusicProcessor& musicProcessor)
    : mRoot(root),
      mRenderWindow(renderWindow),
      mInputHandler(inputHandler),
      mTrayManager(trayManager),
      mOverlaySystem(overlaySystem),
      mPipeline(pipeline),
      mGameModeSwitcher(nullptr),
      mGameState(&gameState),
      mBaseApp(baseApp),
      mSoundsProcesser(&soundsProcesser),
      mMusicProcessor(&musicProcessor)
{
}
