#pragma once

class QApplication;

namespace tarvelo::gui {

// Brazilian Portuguese for the whole program: Qt's own texts (the buttons of
// every message box say "Sim" and "Não") and every number and date shown.
void instalarPortugues(QApplication& application);

} // namespace tarvelo::gui
