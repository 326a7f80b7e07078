/*
 * Takes a list from the choices a window offers to the finished list. The group and route boxes
 * share one condition per list, so a group on offer has routes to choose. The validators turn the
 * typed text into a `SelecaoLista`, which `MontarLista` passes to the builder of that list.
 * Occurrence options travel as text: the fixed captions written by `OpcoesDeOcorrencia` are
 * compared word for word in `OcorrenciaDaOpcao`, so both must change together.
 */
#include "support_lists.h"

#include "core/data/database.h"
#include "core/data/list_items.h"
#include "core/data/sql_query.h"
#include "core/lifecycle/status_codes.h"
#include "list_parts.h"

namespace tarvelo::reports {

using lista::kSeparador;
using lista::mes;

namespace {

// The condition on `roteiros R` of the routes a list offers.
QString rotasOferecidas(Rol rol)
{
    // Each condition uses the alias `R`, which the calling query must give to `roteiros`.
    switch (rol) {
    case Rol::ContasParaCritica:
        return QStringLiteral("R.rt_ind_leitura = 3");
    case Rol::ApoioAgente:
    case Rol::ApoioMonitor:
        // Offers every route; a condition that is always true keeps the SQL valid after `where` or
        // `and`.
        return QStringLiteral("1 = 1");
    case Rol::EntregaConta:
        // `exists` tests for bills without repeating the route for each one. The month must match
        // as well, so bills of another month do not bring the route in.
        return QStringLiteral(
            "R.rt_ind_leitura > 3 and exists (select 1 from report_conta RC where "
            "RC.rc_grupo = R.rt_grupo and RC.rc_rota = R.rt_rota and RC.rc_referencia = R.rt_referencia)");
    case Rol::CortesCampo:
        return QStringLiteral(
            "R.rt_ind_leitura > 3 and exists (select 1 from descarga D where D.dg_grupo = R.rt_grupo "
            "and D.dg_rota = R.rt_rota and D.dg_flag_cortado = 'S')");
    case Rol::FraudesCampo:
        return QStringLiteral("R.rt_ind_leitura >= 3 and exists (select 1 from descarga D where D.dg_grupo = "
                              "R.rt_grupo and D.dg_rota = R.rt_rota and D.dg_flag_fraude = 'S')");
    case Rol::AlteracoesCadastrais:
        return QStringLiteral("exists (select 1 from descarga_alteracoes AL where AL.al_grupo = R.rt_grupo "
                              "and AL.al_rota = R.rt_rota)");
    // These two share the condition after the switch.
    case Rol::OcorrenciasCampo:
    case Rol::Medicao:
        break;
    }
    return QStringLiteral("R.rt_ind_leitura >= 3");
}

} // namespace

std::variant<SelecaoLista, QString> ValidarLista(Rol rol, const ListaEscolhida& escolha)
{
    SelecaoLista selecao;
    // This list is chosen by month alone, so group, routes and occurrence keep their defaults and
    // are not checked.
    if (rol == Rol::Medicao) {
        selecao.referencia = lista::mesDoTexto(escolha.referencia);
        if (!selecao.referencia.isValid())
            return QStringLiteral("Selecionar a referência.");
        return selecao;
    }
    // Group and routes are checked before the occurrence is read; on failure the message is passed
    // on unchanged.
    const auto validada = ValidarGrupoERotas(escolha);
    if (const SelecaoLista* s = std::get_if<SelecaoLista>(&validada)) {
        selecao = *s;
        selecao.ocorrencia = OcorrenciaDaOpcao(escolha.ocorrencia);
        return selecao;
    }
    return validada;
}

std::variant<SelecaoLista, QString> ValidarGrupoERotas(const ListaEscolhida& escolha)
{
    SelecaoLista selecao;
    bool numero = false;
    // Empty text also fails to parse, so a missing group and a mistyped one give the same message.
    // The group comes before the routes, so with both missing only the group is asked for.
    selecao.grupo = escolha.grupo.trimmed().toInt(&numero);
    if (!numero)
        return QStringLiteral("Informar o grupo.");
    const auto rotas = ValidarRotas(escolha.rotas);
    if (const QString* mensagem = std::get_if<QString>(&rotas))
        return *mensagem;
    selecao.rotas = std::get<FaixaRotas>(rotas);
    return selecao;
}

FonteLista MontarLista(data::Database& db, Rol rol, const SelecaoLista& selecao)
{
    switch (rol) {
    case Rol::ContasParaCritica:
        return lista::contasParaCritica(db, selecao);
    case Rol::ApoioAgente:
        return lista::apoioAgente(db, selecao);
    // Unlike a plain read, this choice rewrites `apoio_monitor` before the list is returned.
    case Rol::ApoioMonitor:
        return lista::apoioMonitor(db, selecao);
    case Rol::EntregaConta:
        return lista::entregaConta(db, selecao);
    case Rol::AlteracoesCadastrais:
        return lista::alteracoesCadastrais(db, selecao);
    case Rol::Medicao:
        return lista::medicao(db, selecao);
    // The three field lists share one builder, which receives `rol` to tell them apart.
    case Rol::CortesCampo:
    case Rol::FraudesCampo:
    case Rol::OcorrenciasCampo:
        break;
    }
    return lista::listaDeCampo(db, rol, selecao);
}

std::vector<int> GruposDaLista(data::Database& db, Rol rol)
{
    data::SqlQuery q(db,
                     QStringLiteral("select distinct R.rt_grupo from roteiros R where %1 order by R.rt_grupo")
                         .arg(rotasOferecidas(rol)));
    return lista::inteiros(q);
}

std::vector<int> RotasDaLista(data::Database& db, Rol rol, int grupo)
{
    // The condition is fixed text placed into the SQL, while the group is bound as a value.
    data::SqlQuery q(db,
                     QStringLiteral("select distinct R.rt_rota from roteiros R where R.rt_grupo = :g and %1 "
                                    "order by R.rt_rota")
                         .arg(rotasOferecidas(rol)));
    q.bind(QStringLiteral(":g"), grupo);
    return lista::inteiros(q);
}

QStringList OpcoesDeOcorrencia(data::Database& db)
{
    // "Não Faturado" carries code 0 after the separator, so it is read back like any other code
    // and needs no case of its own.
    QStringList opcoes = {QStringLiteral("TODOS"),
                          QStringLiteral("Não Faturado") + kSeparador + QStringLiteral("0"),
                          QStringLiteral("Exceto Leitura Normal (71)")};
    data::SqlQuery q(db, QStringLiteral("select distinct oc_descricao, oc_codigo from ocorrencias"));
    q.exec();
    QStringList ocorrencias;
    while (q.next())
        ocorrencias << q.toText(0).trimmed() + kSeparador + QString::number(q.toInt(1));
    // Descriptions that differ only in outer spaces are distinct to the database but equal once
    // trimmed, hence the second removal of duplicates. Sorting before the fixed options are put in
    // front keeps those at the top.
    ocorrencias.sort();
    ocorrencias.removeDuplicates();
    return opcoes + ocorrencias;
}

OcorrenciaEscolhida OcorrenciaDaOpcao(const QString& opcao)
{
    if (opcao == QLatin1String("TODOS") || opcao.isEmpty())
        return {};
    // Must be tested before the general case: this caption has its code in brackets, not after the
    // separator.
    if (opcao == QLatin1String("Exceto Leitura Normal (71)"))
        return {OcorrenciaEscolhida::Tipo::ExcetoLeituraNormal, data::kOcorrenciaLeituraNormal};
    return {OcorrenciaEscolhida::Tipo::Codigo, data::CodigoAposSeparador(opcao)};
}

QStringList ReferenciasDeMedicao(data::Database& db)
{
    // Sorted in the query, newest month first, while the values are still dates.
    data::SqlQuery q(
        db, QStringLiteral("select distinct md_referencia from medicao order by md_referencia desc"));
    return lista::meses(q);
}

} // namespace tarvelo::reports
