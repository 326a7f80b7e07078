#pragma once

#include "gui/app/list_operation_window.h"

class QCheckBox;

namespace tarvelo::gui {

// TfrmCarga: writes the load files of a group's received routes.
class TfrmCarga : public ListOperationWindow {
    Q_OBJECT
public:
    explicit TfrmCarga(Workstation& workstation, QWidget* parent = nullptr);
    QCheckBox* collectionOnly() const { return m_apenasColeta; }

protected:
    QStringList lines() override;
    bool confirmAction() override;
    Outcome run(const QString& line, data::ProgressSink& progress, data::ProgressSink& partProgress) override;

private:
    QCheckBox* m_apenasColeta;
};

// TfrmDesfazCarga: puts a loaded group's routes back to received.
class TfrmDesfazCarga : public ListOperationWindow {
    Q_OBJECT
public:
    explicit TfrmDesfazCarga(Workstation& workstation, QWidget* parent = nullptr);

protected:
    QStringList lines() override;
    Outcome run(const QString& line, data::ProgressSink& progress, data::ProgressSink& partProgress) override;
};

} // namespace tarvelo::gui
