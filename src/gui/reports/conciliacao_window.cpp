/*
 * Supplies the reconciliation list to ListReportWindow, whose buttons call montarLista() to
 * preview it or write it as CSV. The route picker feeds escolha(), the base's selecao() validates
 * that choice, and the valid group and routes go to the reconciliation query.
 */
#include "conciliacao_window.h"

#include "core/reports/field_bill_reconciliation.h"
#include "core/reports/selection_lists.h"
#include "gui/app/workstation.h"
#include "route_range_picker.h"

#include <QVBoxLayout>

namespace tarvelo::gui {

namespace {
// Both the group list and the route list take this same bound, so a group is offered on the same
// terms as its routes.
constexpr int kRotaRetornada = 3;
}

// The nullopt means no predefined list: selecao() then checks just group and routes, and
// montarLista() has to be overridden here, since the base version returns nothing without one. The
// picker's lambdas keep a reference to the workstation, which must outlive them.
TfrmConciliacao::TfrmConciliacao(Workstation& workstation, QWidget* parent)
    : ListReportWindow(workstation, QStringLiteral("frmConciliacao"), std::nullopt, parent)
    , m_faixa(new RouteRangePicker(
          [&workstation] { return reports::GruposComRotasAPartirDe(workstation.db(), kRotaRetornada); },
          [&workstation](int g) { return reports::RotasAPartirDe(workstation.db(), g, kRotaRetornada); },
          this))
{
    clientLayout()->addWidget(m_faixa);
    clientLayout()->addStretch(1);
}

bool TfrmConciliacao::Prepara()
{
    setCaptionPanelTop(QStringLiteral("Conciliação de Contas de Campo"));
    setCaptionLabelVersion(QStringLiteral("Versão 8.0"));
    return ListReportWindow::Prepara();
}

reports::ListaEscolhida TfrmConciliacao::escolha() const
{
    reports::ListaEscolhida e;
    e.grupo = m_faixa->grupo();
    e.rotas = m_faixa->rotas();
    return e;
}

std::optional<reports::FonteLista> TfrmConciliacao::montarLista()
{
    const auto s = selecao();
    // selecao() has already told the operator what is wrong, so this ends without another message.
    if (!s)
        return std::nullopt;
    return reports::ListaConciliacao(reports::ConciliarContasDeCampo(workstation().db(), s->grupo, s->rotas),
                                     s->grupo);
}

} // namespace tarvelo::gui
