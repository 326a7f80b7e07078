// The on-line collection system's loader tool, as the office starts it: it
// builds a route's collector file from the field-movement database, or takes
// a collector file's results back into it.

#include "loader/loader_run.h"

#include <QCoreApplication>
#include <QProcessEnvironment>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const tarvelo::loader::LoaderOutcome outcome =
        tarvelo::loader::runLoader(app.arguments().mid(1), QProcessEnvironment::systemEnvironment());
    std::FILE* out = outcome.exitCode == 0 ? stdout : stderr;
    std::fprintf(out, "%s\n", outcome.message.toLocal8Bit().constData());
    return outcome.exitCode;
}
