#pragma once

#include "core/exchange/group_lists.h"
#include "gui/app/list_operation_window.h"

namespace tarvelo::gui {

// TfrmRecepcao: receives a group offered by the commercial system; a refused
// offer's findings can be printed.
class TfrmRecepcao : public ListOperationWindow {
    Q_OBJECT
public:
    explicit TfrmRecepcao(Workstation& workstation, QWidget* parent = nullptr);

protected:
    QStringList lines() override;
    Outcome run(const QString& line, data::ProgressSink& progress, data::ProgressSink& partProgress) override;
    void afterFailure(const QString& line) override;
};

// TfrmDesfazRecepcao: offers a received group again while its routes are untouched.
class TfrmDesfazRecepcao : public ListOperationWindow {
    Q_OBJECT
public:
    explicit TfrmDesfazRecepcao(Workstation& workstation, QWidget* parent = nullptr);

protected:
    QStringList lines() override;
    Outcome run(const QString& line, data::ProgressSink& progress, data::ProgressSink& partProgress) override;
};

// "Grupo 07   -   12/2026": a group of a reference in the lists.
QString groupLine(const exchange::OfferedGroup& group);
QStringList groupLines(const std::vector<exchange::OfferedGroup>& groups);

} // namespace tarvelo::gui
