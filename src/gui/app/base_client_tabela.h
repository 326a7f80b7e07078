#pragma once

#include "base_client.h"

#include <QHash>

class QDataWidgetMapper;
class QFrame;
class QPushButton;
class QSqlTableModel;
class QTableView;
class QToolButton;

namespace tarvelo::gui {

// TfrmBaseClientTabela, the table window: a read-only grid on one table or
// view with a navigator, the include / alter / delete / confirm / cancel
// cycle when editing is allowed, and the legend of the table's codes.
class TfrmBaseClientTabela : public TfrmBaseClient {
    Q_OBJECT
public:
    enum TTabelaStatus { tsFechado, tsNavegando, tsEditando, tsInserindo };

    TfrmBaseClientTabela(Workstation& workstation, const QString& name, QWidget* parent = nullptr);

    QString Tabela() const { return m_tabela; }
    QString TabelaAmigavel() const { return m_tabelaAmigavel; }
    bool PodeEditar() const { return m_podeEditar; }
    TTabelaStatus TabelaStatus() const { return m_status; }

    QTableView* grid() const { return m_grid; }
    QSqlTableModel* model() const { return m_model; }

protected:
    void setTabela(const QString& tabela) { m_tabela = tabela; }
    void setTabelaAmigavel(const QString& amigavel) { m_tabelaAmigavel = amigavel; }
    void setPodeEditar(bool podeEditar) { m_podeEditar = podeEditar; }

    bool Prepara() override;
    virtual bool DefineTabela();
    virtual void SetTabelaStatus(TTabelaStatus status);

    // Writes the row being edited or inserted; false keeps the editing state.
    // The default submits the model; windows whose rows carry rules call core.
    virtual bool gravar();
    // Deletes the current row; false when it could not.
    virtual bool excluirAtual();
    // Called when the current row changes (and after every reload).
    virtual void linhaAtualMudou() {}
    // How the delete confirmation names a row; the default lists its first
    // two visible columns with their titles.
    virtual QString descricaoRegistro(int row) const;

    // Titles for the grid's columns by column name (case is not compared:
    // PostgreSQL folds names); columns not listed keep their names.
    void setColumnTitles(const QHash<QString, QString>& titles);
    // Columns shown as money with thousands separators and two decimals.
    void setMoneyColumns(const QStringList& columns);
    // Columns whose values are never shown (passwords), only masked.
    void setSecretColumns(const QStringList& columns);
    int currentRow() const;
    void selectRow(int row);
    void reload();

    QDataWidgetMapper* mapper() const { return m_mapper; }
    QFrame* actionPanel() const { return m_actionPanel; }
    QFrame* confirmPanel() const { return m_confirmPanel; }
    QPushButton* includeButton() const { return m_incluir; }
    QPushButton* deleteButton() const { return m_excluir; }

    void closeEvent(QCloseEvent* event) override;

private:
    void applyColumnTitles();
    void incluir();
    void alterar();
    void excluir();
    void confirmar();
    void cancelar();
    void abrirLegenda();

    QString m_tabela;
    QString m_tabelaAmigavel;
    bool m_podeEditar = false;
    TTabelaStatus m_status = tsFechado;
    bool m_aberta = false; // the table has been read

    QSqlTableModel* m_model;
    QTableView* m_grid;
    QDataWidgetMapper* m_mapper;
    QFrame* m_navigator;
    QFrame* m_actionPanel;
    QFrame* m_confirmPanel;
    QPushButton* m_incluir;
    QPushButton* m_excluir;
    QHash<QString, QString> m_columnTitles; // by lower-case column name
    QStringList m_moneyColumns;             // lower case
    QStringList m_secretColumns;            // lower case
};

} // namespace tarvelo::gui
