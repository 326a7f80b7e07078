#pragma once

#include <QString>

class QMdiArea;

namespace tarvelo::gui {

class Workstation;

// What a menu click does, by the entry's name (exact, case-sensitive): the
// schema-version check first, then open the entry's window, run a command,
// or say the window is not built yet. While a long operation runs nothing is
// started: a modal box here would pause the operation until dismissed.
class WindowDispatcher {
public:
    enum class Outcome {
        Opened,  // a window was created and shown
        Command, // "loader" ran, or the check could not run
        Sair,    // the main window must close now
        EmDesenvolvimento,
        Desatualizado, // the database is newer: the program must end
        Ocupado,       // a long operation runs: nothing else starts until it ends
    };

    WindowDispatcher(Workstation& workstation, QMdiArea* area);

    Outcome dispatch(const QString& name);

    // Whether a window exists for this name in this build.
    static bool isBuilt(const QString& name);

private:
    void startLoader();

    Workstation& m_workstation;
    QMdiArea* m_area;
};

} // namespace tarvelo::gui
