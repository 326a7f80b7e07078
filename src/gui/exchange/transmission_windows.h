#pragma once

#include "gui/app/list_operation_window.h"

namespace tarvelo::gui {

// TfrmTransmissao: transmits every finalized route, one after the other,
// stopping at the first failure.
class TfrmTransmissao : public ListOperationWindow {
    Q_OBJECT
public:
    explicit TfrmTransmissao(Workstation& workstation, QWidget* parent = nullptr);

protected:
    QStringList lines() override;
    Outcome run(const QString& line, data::ProgressSink& progress, data::ProgressSink& partProgress) override;
};

// TFrmDesfazTransmissao: takes a transmitted route back while the commercial
// system has not processed it.
class TFrmDesfazTransmissao : public ListOperationWindow {
    Q_OBJECT
public:
    explicit TFrmDesfazTransmissao(Workstation& workstation, QWidget* parent = nullptr);

protected:
    QStringList lines() override;
    Outcome run(const QString& line, data::ProgressSink& progress, data::ProgressSink& partProgress) override;
};

} // namespace tarvelo::gui
