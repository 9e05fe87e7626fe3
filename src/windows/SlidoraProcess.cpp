// SlidoraProcess: the program's taskbar and its configuration check.
#include "windows/SlidoraProcess.h"

#include "library/NV_CategoryInfo_XML.h"
#include "library/NV_PPTControlCenter.h"
#include "platform/LauncherEntryProgress.h"

// The launcher entry progress object is handed to ProcessObjects as the taskbar.
SlidoraProcess::SlidoraProcess() : ProcessObjects(std::make_unique<LauncherEntryProgress>()) {}

bool SlidoraProcess::HasCategories() const
{
    // A missing category tree counts as no categories, the same as an empty one.
    const TNV_CategoryInfo_XML* tree = ControlCenter().CategoryInfo_XML();
    return tree != nullptr && tree->Count() > 0;
}
