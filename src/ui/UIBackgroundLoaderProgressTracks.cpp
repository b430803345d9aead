#include "ui/UIBackgroundLoaderProgressTracks.h"

void UIBackgroundLoaderProgressTracks::show(const ModeContext&, bool)
{
    UIBackgroundLoaderProgress::show();
}
