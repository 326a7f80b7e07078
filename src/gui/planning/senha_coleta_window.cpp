/*
 * Edits the rows of senha_coleta on top of the base table window, which supplies the grid, model,
 * mapper and status changes. The mapper ties the password box to the current row, while the date
 * box is filled by hand from dataDaLinha(), as it shows a formatted date. Each status change locks
 * or opens the two boxes and keeps in m_alterando the date of the row under edit. gravar() passes
 * that date and both boxes to planning::GravarSenhaColeta, so the values are stored by that call
 * and not by submitting the model.
 */
#include "senha_coleta_window.h"

#include "core/data/sql_date.h"
#include "core/planning/collection_passwords.h"
#include "gui/app/upper_case_validator.h"
#include "gui/app/workstation.h"

#include <QDataWidgetMapper>
#include <QFormLayout>
#include <QLineEdit>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTableView>

namespace tarvelo::gui {

namespace {
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");
}

TfrmTabSenhaColeta::TfrmTabSenhaColeta(Workstation& workstation, QWidget* parent)
    : TfrmBaseClientTabela(workstation, QStringLiteral("frmTabSenhaColeta"), parent)
    , m_vigencia(new QLineEdit(this))
    , m_senha(new QLineEdit(this))
{
    m_vigencia->setObjectName(QStringLiteral("edtVigencia"));
    // An empty box reads back as "//", which gravar() turns into an invalid QDate, as it does a
    // half-typed date.
    m_vigencia->setInputMask(QStringLiteral("99/99/9999;_"));
    m_senha->setObjectName(QStringLiteral("edtSenha"));
    m_senha->setMaxLength(10);
    m_senha->setValidator(new UpperCaseValidator(m_senha));

    auto* fields = new QWidget(this);
    auto* form = new QFormLayout(fields);
    form->addRow(QStringLiteral("&Vigência"), m_vigencia);
    form->addRow(QStringLiteral("S&enha"), m_senha);
    clientLayout()->insertWidget(0, fields);

    setTabela(QStringLiteral("senha_coleta"));
    setTabelaAmigavel(QStringLiteral("Senha para liberar a COLETA"));
    setPodeEditar(true);
    resize(460, 420);
}

bool TfrmTabSenhaColeta::Prepara()
{
    setCaptionLabelVersion(QStringLiteral("Versão 8.0"));
    const bool ok = TfrmBaseClientTabela::Prepara();
    // setSort() alone does not fetch anything; the reload() after it applies the order, which puts
    // the latest date in row 0, the row selected below.
    model()->setSort(model()->record().indexOf(QStringLiteral("sc_data_vigencia")), Qt::DescendingOrder);
    reload();
    setColumnTitles({{QStringLiteral("sc_data_vigencia"), QStringLiteral("Vigência")},
                     {QStringLiteral("sc_senha"), QStringLiteral("Senha")}});
    const QSqlRecord record = model()->record();
    for (const char* hidden : {"sc_chave", "sc_data_atualiz"})
        grid()->setColumnHidden(record.indexOf(QString::fromLatin1(hidden)), true);
    mapper()->addMapping(m_senha, record.indexOf(QStringLiteral("sc_senha")));
    selectRow(0);
    return ok;
}

void TfrmTabSenhaColeta::SetTabelaStatus(TTabelaStatus status)
{
    TfrmBaseClientTabela::SetTabelaStatus(status);
    const bool writing = status == tsEditando || status == tsInserindo;
    m_vigencia->setReadOnly(!writing);
    m_senha->setReadOnly(!writing);
    // Outside an edit this is a null date, so an insert reaches GravarSenhaColeta without the date
    // of an existing row.
    m_alterando = status == tsEditando ? dataDaLinha() : QDate();
    if (status == tsInserindo) {
        m_vigencia->setText(QDate::currentDate().toString(kFormatoData));
        m_senha->clear();
        m_vigencia->setFocus();
    } else {
        m_vigencia->setText(dataDaLinha().toString(kFormatoData));
        if (status == tsEditando)
            m_senha->setFocus();
    }
}

void TfrmTabSenhaColeta::linhaAtualMudou()
{
    // While a row is being edited or inserted, a row change must not overwrite the date being
    // typed.
    if (TabelaStatus() == tsNavegando)
        m_vigencia->setText(dataDaLinha().toString(kFormatoData));
}

QDate TfrmTabSenhaColeta::dataDaLinha() const
{
    // Without a current row the result is a null date, whose toString() is empty, so the date box
    // goes blank.
    const int row = currentRow();
    return row < 0 ? QDate()
                   : data::dateFromSql(model()->record(row).value(QStringLiteral("sc_data_vigencia")));
}

bool TfrmTabSenhaColeta::gravar()
{
    const data::OperationResult result = planning::GravarSenhaColeta(
        workstation().db(), workstation().userKey(), QDate::fromString(m_vigencia->text(), kFormatoData),
        m_senha->text(), m_alterando);
    if (!result.ok) {
        workstation().prompter().error(result.message);
        return false;
    }
    // The row is already stored, so edits still cached in the model are dropped instead of being
    // submitted as well.
    model()->revertAll();
    return true;
}

} // namespace tarvelo::gui
