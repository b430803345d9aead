/*
 * Writes the caption and the text to standard error, and also to the engine log once its log
 * manager exists.
 */
#include "platform/MessageBox.h"

#include <OgreLogManager.h>

#include <iostream>

namespace platform
{
    void showErrorMessageBox(const std::string& caption, const std::string& text)
    {
        std::cerr << caption << "\n" << text << std::endl;
        if(Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        {
            log->logMessage(caption + " " + text, Ogre::LML_CRITICAL);
        }
    }
}
