#pragma once

#include <QObject>

class QWidget;

namespace tarvelo::gui {

// The letter after a single "&" of a caption, upper case; none when there is none.
QChar mnemonicOf(const QString& caption);

// The caption without its accelerator marker ("&&" stays a plain "&").
QString withoutMnemonic(QString caption);

// The keys of operation windows, ahead of the main window's: while the
// keyboard is in a child window its own accelerators win over the menu
// bar's (Alt+R presses the window's "Sai&r", not the menu's "&Recepção"),
// and Esc or Ctrl+F4 close it. Outside a child window, or for a letter the
// window does not use, the menu bar answers as usual.
class ChildWindowKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace tarvelo::gui
