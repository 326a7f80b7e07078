/*
 * Shows the equipment problem rows in a grid with editors above it, and writes them through the
 * planning functions instead of the grid's model. SetTabelaStatus unlocks the editors for an edit
 * or insert and, for an edit, remembers the minute and maleta the stored row had. gravar passes
 * that old pair along with the new values, so the status change has to come before the save. While
 * browsing, a change of row copies the model's record into the editors.
 */
#include "coletores_window.h"

#include "core/data/database_error.h"
#include "core/data/sql_date.h"
#include "core/planning/equipment_problems.h"
#include "gui/app/workstation.h"

#include <QComboBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTableView>

namespace tarvelo::gui {

namespace {
// Display and parsing share this format, so the text mostrarLinha writes can be read back by
// SetTabelaStatus and gravar. Seconds are not carried.
const QString kFormatoMinuto = QStringLiteral("dd/MM/yyyy HH:mm");
}

TfrmColetores::TfrmColetores(Workstation& workstation, QWidget* parent)
    : TfrmBaseClientTabela(workstation, QStringLiteral("frmColetores"), parent)
    , m_agente(new QComboBox(this))
    , m_maleta(new QLineEdit(this))
    , m_grupo(new QLineEdit(this))
    , m_rota(new QLineEdit(this))
    , m_data(new QLineEdit(this))
    , m_descricao(new QPlainTextEdit(this))
{
    m_agente->setObjectName(QStringLiteral("cmbAgente"));
    m_maleta->setObjectName(QStringLiteral("edtMaleta"));
    m_grupo->setObjectName(QStringLiteral("edtGrupo"));
    m_rota->setObjectName(QStringLiteral("edtRota"));
    m_data->setObjectName(QStringLiteral("edtData"));
    m_descricao->setObjectName(QStringLiteral("edtDescricao"));
    for (QLineEdit* numero : {m_maleta, m_grupo, m_rota})
        numero->setValidator(new QIntValidator(0, 999999, numero));
    // The separators match kFormatoMinuto; a different mask would make the parse in gravar fail.
    m_data->setInputMask(QStringLiteral("00/00/0000 00:00;_"));
    m_descricao->setMaximumHeight(60);

    auto* fields = new QWidget(this);
    auto* form = new QFormLayout(fields);
    form->addRow(QStringLiteral("A&gente"), m_agente);
    form->addRow(QStringLiteral("&Maleta"), m_maleta);
    form->addRow(QStringLiteral("G&rupo"), m_grupo);
    form->addRow(QStringLiteral("R&ota"), m_rota);
    form->addRow(QStringLiteral("&Data"), m_data);
    form->addRow(QStringLiteral("Descri&ção"), m_descricao);
    clientLayout()->insertWidget(0, fields);

    setTabela(QStringLiteral("vw_problema_equipamento"));
    setTabelaAmigavel(QStringLiteral("Equipamentos"));
    setPodeEditar(true);
    resize(620, 520);
}

bool TfrmColetores::Prepara()
{
    setCaptionLabelVersion(QStringLiteral("Versão 8.0"));
    // The agents must be in the combo before a row is shown, because mostrarLinha finds the row's
    // agent by its code there.
    lerAgentes();
    const bool ok = TfrmBaseClientTabela::Prepara();
    setColumnTitles({{QStringLiteral("pe_nome_agente"), QStringLiteral("Nome Agente")},
                     {QStringLiteral("pe_agente"), QStringLiteral("Código")},
                     {QStringLiteral("pe_maleta"), QStringLiteral("Maleta")},
                     {QStringLiteral("pe_grupo"), QStringLiteral("Grupo")},
                     {QStringLiteral("pe_rota"), QStringLiteral("Rota")},
                     {QStringLiteral("pe_data"), QStringLiteral("Data")}});
    // The description stays in the model for mostrarLinha to read into its own editor; just its
    // grid column is hidden.
    grid()->setColumnHidden(model()->record().indexOf(QStringLiteral("pe_descricao")), true);
    selectRow(0);
    return ok;
}

void TfrmColetores::lerAgentes()
{
    m_agente->clear();
    try {
        // The code travels as item data: mostrarLinha searches by it and gravar reads it, so the
        // visible text can change freely. A database error is reported and the window still opens,
        // with whatever agents were added before it.
        for (const planning::AgenteDaLista& a : planning::ListarAgentes(workstation().db()))
            m_agente->addItem(QStringLiteral("%1 · %2").arg(a.codigo).arg(a.nome), a.codigo);
    } catch (const data::DatabaseError& e) {
        workstation().showDatabaseError(QStringLiteral(" ao ler os agentes."), e);
    }
}

void TfrmColetores::SetTabelaStatus(TTabelaStatus status)
{
    TfrmBaseClientTabela::SetTabelaStatus(status);
    const bool writing = status == tsEditando || status == tsInserindo;
    m_agente->setEnabled(writing);
    for (QLineEdit* campo : {m_maleta, m_grupo, m_rota, m_data})
        campo->setReadOnly(!writing);
    m_descricao->setReadOnly(!writing);
    if (status == tsInserindo) {
        // Rebuilding the time from hour and minute drops the seconds, so 14:35:48 is offered as
        // 14:35.
        const QDateTime agora = QDateTime::currentDateTime();
        m_data->setText(QDateTime(agora.date(), QTime(agora.time().hour(), agora.time().minute()))
                            .toString(kFormatoMinuto));
        m_maleta->clear();
        m_grupo->clear();
        m_rota->clear();
        m_descricao->clear();
        m_agente->setFocus();
    } else {
        // Reloading from the model when an edit starts, or when browsing resumes, replaces any
        // text left in the editors by an abandoned change.
        mostrarLinha();
    }
    // The old key is read from the editors, so this has to follow mostrarLinha. Outside an edit
    // the date is null, and gravar then uses neither half of the pair.
    m_dataOriginal =
        status == tsEditando ? QDateTime::fromString(m_data->text(), kFormatoMinuto) : QDateTime();
    m_maletaOriginal = m_maleta->text().toInt();
}

void TfrmColetores::linhaAtualMudou()
{
    // During an edit or insert the editors hold unsaved input, which a change of row must not
    // overwrite.
    if (TabelaStatus() == tsNavegando)
        mostrarLinha();
}

void TfrmColetores::mostrarLinha()
{
    const int row = currentRow();
    // Without a current row an empty record is used; its unknown fields give invalid values, so
    // the plain text editors become empty.
    const QSqlRecord r = row < 0 ? QSqlRecord() : model()->record(row);
    const auto texto = [&r](const char* coluna) { return r.value(QString::fromLatin1(coluna)).toString(); };
    m_agente->setCurrentIndex(m_agente->findData(r.value(QStringLiteral("pe_agente")).toInt()));
    m_maleta->setText(texto("pe_maleta"));
    m_grupo->setText(texto("pe_grupo"));
    m_rota->setText(texto("pe_rota"));
    m_data->setText(data::dateTimeFromSql(r.value(QStringLiteral("pe_data"))).toString(kFormatoMinuto));
    m_descricao->setPlainText(texto("pe_descricao"));
}

bool TfrmColetores::gravar()
{
    planning::ProblemaEquipamento p;
    // With no agent chosen, or an empty number field, the conversion gives 0, and the planning
    // function receives that 0.
    p.agente = m_agente->currentData().toInt();
    p.maleta = m_maleta->text().toInt();
    p.grupo = m_grupo->text().toInt();
    p.rota = m_rota->text().toInt();
    const QDateTime quando = QDateTime::fromString(m_data->text(), kFormatoMinuto);
    // The typed digits are labelled UTC without conversion, so 14:35 stays 14:35 in any local time
    // zone. The old minute below is built the same way, which keeps both comparable.
    p.data = QDateTime(quando.date(), quando.time(), Qt::UTC);
    p.descricao = m_descricao->toPlainText();
    const bool alterando = TabelaStatus() == tsEditando;
    // An edit is addressed by the old pair: when maleta 12 is changed to 15, the call still names
    // the row under 12 and carries 15 in p.
    const data::OperationResult result =
        alterando ? planning::AlterarProblemaEquipamento(
                        workstation().db(), QDateTime(m_dataOriginal.date(), m_dataOriginal.time(), Qt::UTC),
                        m_maletaOriginal, p)
                  : planning::IncluirProblemaEquipamento(workstation().db(), p);
    if (!result.ok) {
        workstation().prompter().error(result.message);
        return false;
    }
    // The row was written outside the model, so any changes the model still holds as pending are
    // dropped.
    model()->revertAll();
    return true;
}

bool TfrmColetores::excluirAtual()
{
    // The key comes from the model's record, not from the editors, so text in them cannot redirect
    // the deletion to another row.
    const QSqlRecord r = model()->record(currentRow());
    const data::OperationResult result = planning::ExcluirProblemaEquipamento(
        workstation().db(), data::dateTimeFromSql(r.value(QStringLiteral("pe_data"))),
        r.value(QStringLiteral("pe_maleta")).toInt());
    if (!result.ok)
        workstation().prompter().error(result.message);
    return result.ok;
}

// Names a row by the same two values that gravar and excluirAtual use to find it.
QString TfrmColetores::descricaoRegistro(int row) const
{
    const QSqlRecord r = model()->record(row);
    return QStringLiteral("Maleta %1 em %2")
        .arg(r.value(QStringLiteral("pe_maleta")).toInt())
        .arg(data::dateTimeFromSql(r.value(QStringLiteral("pe_data"))).toString(kFormatoMinuto));
}

} // namespace tarvelo::gui
