#pragma once

#include "gui/app/base_client.h"
#include "gui/app/list_operation_window.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace tarvelo::gui {

// TfrmRetorno: imports the return files present in the return folder, one
// after the other, and moves each to its backup; when there is none, lists
// the routes whose files are missing.
class TfrmRetorno : public TfrmBaseClient {
    Q_OBJECT
public:
    explicit TfrmRetorno(Workstation& workstation, QWidget* parent = nullptr);
    QListWidget* list() const { return m_list; }
    QLabel* caption() const { return m_caption; }
    QPushButton* actionButton() const { return m_action; }
    void processar();

protected:
    bool Prepara() override;

private:
    // Lists the pending files, or else the missing ones; false when nothing waits.
    bool listar();
    // The lines of the files waiting in the folder; throws DatabaseError.
    void listarPendentes();
    QString returnFolder();

    QLabel* m_caption;
    QListWidget* m_list;
    QProgressBar* m_progress;
    QPushButton* m_action;
};

// TfrmDesfazRetorno: sends a returned route back to "loaded".
class TfrmDesfazRetorno : public ListOperationWindow {
    Q_OBJECT
public:
    explicit TfrmDesfazRetorno(Workstation& workstation, QWidget* parent = nullptr);

protected:
    QStringList lines() override;
    Outcome run(const QString& line, data::ProgressSink& progress, data::ProgressSink& partProgress) override;
};

} // namespace tarvelo::gui
