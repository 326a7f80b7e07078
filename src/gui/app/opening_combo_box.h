#pragma once

#include <QComboBox>
#include <QKeyEvent>

namespace tarvelo::gui {

// A drop-down list filled when it opens: `opening` comes just before the
// popup shows, so the list can be refilled from the database first. From the
// keyboard an empty list fills itself at the first key, so arrow keys reach
// the same items the mouse would.
class OpeningComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    void showPopup() override
    {
        Q_EMIT opening();
        QComboBox::showPopup();
    }

Q_SIGNALS:
    void opening();

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (count() == 0 && event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab &&
            event->key() != Qt::Key_Escape)
            Q_EMIT opening();
        QComboBox::keyPressEvent(event);
    }
};

} // namespace tarvelo::gui
