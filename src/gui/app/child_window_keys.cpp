/*
 * Gives the operation window that holds the keyboard focus first call on Esc, Ctrl+F4 and Alt with
 * a letter or digit. Qt offers such a key twice: as a ShortcutOverride, which eventFilter accepts
 * to keep it from the menu bar's shortcuts, and then as a KeyPress, on which it acts. The target
 * is found from the focus widget, not from the watched object, by climbing to the enclosing window
 * and comparing the accelerators in its captions.
 */
#include "child_window_keys.h"

#include "base_client.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

namespace tarvelo::gui {

namespace {

// Starts with the widget itself and climbs its parents; a null widget, as when nothing has focus,
// gives null.
TfrmBaseClient* windowOf(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* window = qobject_cast<TfrmBaseClient*>(w))
            return window;
    return nullptr;
}

// The control of `window` whose accelerator is `letter`: a button to press,
// or the field a label names.
QWidget* controlFor(TfrmBaseClient* window, QChar letter)
{
    // Visibility settles shared letters: in the table window "&Alterar" and "C&ancela" both answer
    // to A, but their panels are not shown together. Buttons come before labels.
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->isVisible() && button->isEnabled() && mnemonicOf(button->text()) == letter)
            return button;
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->buddy() && label->isVisible() && label->buddy()->isEnabled() &&
            mnemonicOf(label->text()) == letter)
            return label->buddy();
    return nullptr;
}

} // namespace

QChar mnemonicOf(const QString& caption)
{
    // Stops one short of the end, so a trailing "&" marks nothing. In "A&&B&c" the pair is skipped
    // and the result is C.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (caption.at(i + 1) == QLatin1Char('&')) {
            ++i; // "&&" is a plain ampersand
            continue;
        }
        return caption.at(i + 1).toUpper();
    }
    return {};
}

QString withoutMnemonic(QString caption)
{
    // Pairs are parked as a control character while single markers are removed, then restored as
    // one "&": "A&&B&c" becomes "A&Bc".
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    return caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

bool ChildWindowKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool closing = (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) ||
                         (key->key() == Qt::Key_F4 && key->modifiers() == Qt::ControlModifier);
    if (closing) {
        TfrmBaseClient* window = windowOf(QApplication::focusWidget());
        if (!window)
            return QObject::eventFilter(watched, event);
        // Closes on the KeyPress alone; acting on the ShortcutOverride too would handle one
        // keystroke twice.
        if (event->type() == QEvent::KeyPress)
            window->closeWindow();
        else
            event->accept();
        return true;
    }
    const bool letter = key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z;
    const bool digit = key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9;
    // Alt must be the only modifier, so Alt+Shift+R passes through, and so does a keypad digit,
    // which carries a modifier of its own.
    if (key->modifiers() != Qt::AltModifier || !(letter || digit))
        return QObject::eventFilter(watched, event);
    const QChar typed = QChar(letter ? 'A' + (key->key() - Qt::Key_A) : '0' + (key->key() - Qt::Key_0));
    TfrmBaseClient* window = windowOf(QApplication::focusWidget());
    QWidget* control = window ? controlFor(window, typed) : nullptr;
    if (!control)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept(); // the key goes to the window, not to the menu bar
        return true;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->click();
    else
        control->setFocus(Qt::ShortcutFocusReason);
    return true;
}

} // namespace tarvelo::gui
