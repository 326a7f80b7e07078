#pragma once

#include "loader_arguments.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace tarvelo::loader {

// What one run of the tool did.
struct LoaderOutcome {
    int exitCode = 0; // 0 done, 1 refused or failed
    QString message;  // one line: what was done, or why nothing was
};

// The whole tool: parses the arguments and builds or takes in the collector
// file. The movement database is changed in one transaction, or not at all.
LoaderOutcome runLoader(const QStringList& arguments, const QProcessEnvironment& environment);

// Build mode: writes the route's collector file at the target (a complete
// file replaces an earlier one; a failed run leaves the earlier one as it
// was) and marks the route sent (ind_enviado 'S'). Throws LoaderError.
QString buildCollectorFile(const LoaderArguments& arguments, const QProcessEnvironment& environment);

// Return mode: the collector file's results replace the route's results in
// the movement database, and the route is marked obtained and not validated
// (ind_obtido 'S', ind_validado 'N'). Throws LoaderError.
QString importCollectorFile(const LoaderArguments& arguments, const QProcessEnvironment& environment);

} // namespace tarvelo::loader
