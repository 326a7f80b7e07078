/*
 * Lets the operator maintain user keys, showing the current grid row in three fields through the
 * base window's mapper. Creating, changing and deleting go through core functions, not through the
 * table model. The base's Prepara has to run before the columns and fields are tied together, and
 * SetTabelaStatus then opens or locks the fields as the window changes state.
 */
#include "users_window.h"

#include "core/app/user_keys.h"
#include "core/data/database_error.h"
#include "upper_case_validator.h"
#include "workstation.h"

#include <QCheckBox>
#include <QDataWidgetMapper>
#include <QFormLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvelo::gui {

TfrmTabUsuarios::TfrmTabUsuarios(Workstation& workstation, QWidget* parent)
    : TfrmBaseClientTabela(workstation, QStringLiteral("frmTabUsuarios"), parent)
    , m_chave(new QLineEdit(this))
    , m_nome(new QLineEdit(this))
    , m_ativo(new QCheckBox(QStringLiteral("Ativo"), this))
{
    m_chave->setObjectName(QStringLiteral("edtChave"));
    m_chave->setMaxLength(15);
    m_chave->setValidator(new UpperCaseValidator(m_chave));
    m_nome->setObjectName(QStringLiteral("edtNome"));
    m_nome->setMaxLength(30);
    m_ativo->setObjectName(QStringLiteral("chkAtivo"));

    auto* fields = new QWidget(this);
    auto* form = new QFormLayout(fields);
    form->addRow(QStringLiteral("Chave"), m_chave);
    form->addRow(QStringLiteral("Nome"), m_nome);
    form->addRow(QString(), m_ativo);
    clientLayout()->insertWidget(0, fields);

    setTabela(QStringLiteral("chave"));
    setTabelaAmigavel(QStringLiteral("Usuários do Sistema"));
    setPodeEditar(true);
    resize(520, 420);
}

bool TfrmTabUsuarios::Prepara()
{
    setCaptionLabelVersion(QStringLiteral("Versão 8.0"));
    // Runs before the column work because the model's record is read just below. Its result is
    // what this method returns.
    const bool ok = TfrmBaseClientTabela::Prepara();
    setColumnTitles({{QStringLiteral("ch_chave"), QStringLiteral("Chave")},
                     {QStringLiteral("ch_nome"), QStringLiteral("Nome")},
                     {QStringLiteral("ch_status"), QStringLiteral("Ativo")}});
    const QSqlRecord record = model()->record();
    // The password column comes with the table's record, so it has to be hidden explicitly.
    grid()->setColumnHidden(record.indexOf(QStringLiteral("ch_senha")), true);
    mapper()->addMapping(m_chave, record.indexOf(QStringLiteral("ch_chave")));
    mapper()->addMapping(m_nome, record.indexOf(QStringLiteral("ch_nome")));
    mapper()->addMapping(m_ativo, record.indexOf(QStringLiteral("ch_status")));
    selectRow(0);
    return ok;
}

void TfrmTabUsuarios::SetTabelaStatus(TTabelaStatus status)
{
    TfrmBaseClientTabela::SetTabelaStatus(status);
    const bool writing = status == tsEditando || status == tsInserindo;
    // The key names the grants: it is written once, when the key is created.
    m_chave->setReadOnly(status != tsInserindo);
    m_nome->setReadOnly(!writing);
    m_ativo->setEnabled(writing);
    // A new key starts with empty fields and ticked as active, with the cursor in the key.
    if (status == tsInserindo) {
        m_chave->clear();
        m_nome->clear();
        m_ativo->setChecked(true);
        m_chave->setFocus();
    }
}

// Saves through core and returns true only when core accepted the data. On failure the message is
// shown and the model is left as it was.
bool TfrmTabUsuarios::gravar()
{
    // The validator does not trim, so it is done here: " ana " becomes "ANA", and a key of blanks
    // alone counts as empty.
    const app::UserKey key{m_chave->text().trimmed().toUpper(), m_nome->text(), m_ativo->isChecked()};
    if (key.chave.isEmpty()) {
        workstation().prompter().error(QStringLiteral("Informe a chave do usuário."));
        m_chave->setFocus();
        return false;
    }
    // The window's state picks the operation: creation needs the configured default password, a
    // change needs the logged-in operator's key.
    const data::OperationResult result =
        TabelaStatus() == tsInserindo
            ? app::CriarChave(workstation().db(), key, workstation().session().settings().defaultPassword)
            : app::AlterarChave(workstation().db(), key, workstation().userKey());
    if (!result.ok) {
        workstation().prompter().error(result.message);
        return false;
    }
    // Core has already written the row, so edits still cached in the model are dropped.
    model()->revertAll();
    return true;
}

bool TfrmTabUsuarios::excluirAtual()
{
    // The key comes from the model's current row, not from the edit field, which may hold other
    // text.
    const data::OperationResult result = app::ExcluirChave(
        workstation().db(), model()->record(currentRow()).value(QStringLiteral("ch_chave")).toString(),
        workstation().userKey());
    if (!result.ok)
        workstation().prompter().error(result.message);
    return result.ok;
}

QString TfrmTabUsuarios::descricaoRegistro(int row) const
{
    const QSqlRecord record = model()->record(row);
    // Both values go into one arg() call, so a "%2" inside a key would not be taken for a
    // placeholder.
    return QStringLiteral("Chave %1 - %2")
        .arg(record.value(QStringLiteral("ch_chave")).toString(),
             record.value(QStringLiteral("ch_nome")).toString().trimmed());
}

} // namespace tarvelo::gui
