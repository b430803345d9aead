#include "ui/UIBackgroundLoaderProgressTracksChampionship.h"

void UIBackgroundLoaderProgressTracksChampionship::show(unsigned int, const ModeContext&, bool)
{
    UIBackgroundLoaderProgress::show();
}
