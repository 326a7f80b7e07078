#pragma once

#include "group_operation_window.h"

namespace tarvelo::gui {

// TfrmRecepcao: receives a group offered by the commercial system; a refused
// offer's findings can be printed.
class TfrmRecepcao : public GroupOperationWindow {
    Q_OBJECT
public:
    explicit TfrmRecepcao(Workstation& workstation, QWidget* parent = nullptr);

protected:
    std::vector<exchange::OfferedGroup> groups() override;
    data::OperationResult run(int group, data::ProgressSink& progress) override;
    void afterFailure(int group) override;
};

// TfrmDesfazRecepcao: offers a received group again while its routes are untouched.
class TfrmDesfazRecepcao : public GroupOperationWindow {
    Q_OBJECT
public:
    explicit TfrmDesfazRecepcao(Workstation& workstation, QWidget* parent = nullptr);

protected:
    std::vector<exchange::OfferedGroup> groups() override;
    data::OperationResult run(int group, data::ProgressSink& progress) override;
};

} // namespace tarvelo::gui
