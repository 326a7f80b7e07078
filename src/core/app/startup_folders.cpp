/*
 * Creates the fixed startup folders in list order, parents before their subfolders.
 */
#include "startup_folders.h"

#include "path_resolver.h"

namespace tarvelo::app {

void CriarPastasIniciais(const PathResolver& paths)
{
    for (const QString& folder : kPastasIniciais)
        paths.createPath(folder);
}

} // namespace tarvelo::app
