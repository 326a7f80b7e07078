/*
 * Shows the legend of one table's codes as read-only text, in one window at a time. abrir presses
 * the exit button of the window still held in g_legenda, creates the new one and shows it in the
 * owner's MDI area or on its own. Prepara then loads the text when the window is first shown.
 */
#include "legenda_window.h"

#include "core/app/legend.h"
#include "core/data/database_error.h"
#include "workstation.h"

#include <QFontDatabase>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace tarvelo::gui {

namespace {
// A QPointer turns null by itself when the window is destroyed, so neither abrir nor atual meets a
// dangling pointer.
QPointer<TfrmLegenda> g_legenda;

QMdiArea* mdiAreaOf(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
            return sub->mdiArea();
    return nullptr;
}
} // namespace

TfrmLegenda::TfrmLegenda(Workstation& workstation, QWidget* owner, const QString& tabela,
                         const QString& tabelaAmigavel)
    : TfrmBaseClient(workstation, QStringLiteral("frmLegenda"), owner)
    , m_tabela(tabela)
    , m_tabelaAmigavel(tabelaAmigavel)
    , m_text(new QTextEdit(this))
{
    m_text->setReadOnly(true);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    clientLayout()->addWidget(m_text);
    resize(420, 360);
}

TfrmLegenda* TfrmLegenda::abrir(Workstation& workstation, QWidget* owner, const QString& tabela,
                                const QString& tabelaAmigavel)
{
    if (g_legenda)
        g_legenda->exitButton()->click();
    // Owned by the window that asked for it, shown beside it in the MDI area.
    auto* legenda = new TfrmLegenda(workstation, nullptr, tabela, tabelaAmigavel);
    // The legend has no Qt parent, so this connection is what ends it with its owner. Passing
    // legenda as the context drops the connection if the legend is destroyed first.
    QObject::connect(owner, &QObject::destroyed, legenda, [legenda] { legenda->exitButton()->click(); });
    g_legenda = legenda;
    if (QMdiArea* area = mdiAreaOf(owner))
        legenda->openIn(area);
    else
        legenda->show();
    return legenda;
}

TfrmLegenda* TfrmLegenda::atual()
{
    return g_legenda;
}

QString TfrmLegenda::texto() const
{
    return m_text->toPlainText();
}

bool TfrmLegenda::Prepara()
{
    setCaptionPanelTop(QStringLiteral("Legenda da Tabela ") + m_tabelaAmigavel);
    setCaptionLabelVersion(QStringLiteral("Versão 8.0"));
    std::optional<QString> text;
    try {
        text = app::TextoLegenda(workstation().db(), m_tabela);
    } catch (const data::DatabaseError& e) {
        workstation().showDatabaseError(QStringLiteral(" ao ler as legendas."), e);
        return false;
    }
    // An empty optional means the table has no legends: the operator is told so, and false closes
    // the window, as after a read error.
    if (!text) {
        workstation().prompter().information(app::semLegendas(m_tabelaAmigavel));
        return false;
    }
    m_text->setPlainText(*text);
    return TfrmBaseClient::Prepara();
}

} // namespace tarvelo::gui
