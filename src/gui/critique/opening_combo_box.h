#pragma once

#include <QComboBox>

namespace tarvelo::gui {

// A drop-down list filled when it opens: `opening` comes just before the
// popup shows, so the list can be refilled from the database first.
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
};

} // namespace tarvelo::gui
