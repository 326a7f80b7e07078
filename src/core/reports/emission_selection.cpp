/*
 * Turns what the operator typed in the emission window into query conditions for one kind of
 * document. ValidarEmissao parses the boxes into a SelecaoEmissao or returns the message to show.
 * CondicoesEmissao turns that selection into a list of column, operator and value, which
 * TextoCondicoes renders for reading and SqlCondicoes for the database. VincularCondicoes must
 * then get the same list, unchanged, because parameters are matched by position.
 */
#include "emission_selection.h"

#include "core/data/sql_query.h"

#include <QStringList>

namespace tarvelo::reports {

namespace {

// The column prefix of the connection, group and route conditions.
QString prefixo(Documento documento)
{
    switch (documento) {
    case Documento::Contas:
        return QStringLiteral("rc_");
    case Documento::SegundasVias:
        return QStringLiteral("sv_");
    case Documento::Avisos:
    case Documento::Notificacoes:
        break;
    }
    return QStringLiteral("cg_");
}

// Quotes text values for display, so a type reads 'A' while a group stays 5. SqlCondicoes doesn't
// use it: there the values travel as bound parameters.
QString comoTexto(const QVariant& valor)
{
    return valor.typeId() == QMetaType::QString ? QLatin1Char('\'') + valor.toString() + QLatin1Char('\'')
                                                : valor.toString();
}

// The one place that names parameters, so the SQL text and the binding agree.
QString parametro(std::size_t indice)
{
    return QStringLiteral(":c%1").arg(indice);
}

} // namespace

std::variant<SelecaoEmissao, QString> ValidarEmissao(const EmissaoEscolhida& escolha)
{
    const QString grupo = escolha.grupo.trimmed(), matricula = escolha.matricula.trimmed();
    if (grupo.isEmpty() && matricula.isEmpty())
        return QStringLiteral("Informar o grupo e/ou o CDC.");
    const auto rotas = ValidarRotas(escolha.rotas);
    // A route error is reported before a bad connection or group number when both are present.
    if (const QString* mensagem = std::get_if<QString>(&rotas))
        return *mensagem;
    SelecaoEmissao selecao;
    selecao.rotas = std::get<FaixaRotas>(rotas);
    selecao.via = escolha.via;
    // A blank box leaves 0, which means every connection. Text that isn't a number, or is too
    // large for an int, makes toInt clear the flag and is refused.
    if (!matricula.isEmpty()) {
        bool numero = false;
        selecao.matricula = matricula.toInt(&numero);
        if (!numero || selecao.matricula <= 0)
            return QStringLiteral("CDC informado inválido.");
    }
    if (!grupo.isEmpty()) {
        bool numero = false;
        selecao.grupo = grupo.toInt(&numero);
        if (!numero)
            return QStringLiteral("Informar o grupo e/ou o CDC.");
    }
    return selecao;
}

std::vector<Condicao> CondicoesEmissao(Documento documento, const SelecaoEmissao& selecao)
{
    const QString p = prefixo(documento);
    std::vector<Condicao> condicoes;
    if (documento == Documento::Avisos)
        condicoes.push_back({QStringLiteral("db_tipo"), QStringLiteral("="), QStringLiteral("A")});
    else if (documento == Documento::Notificacoes)
        condicoes.push_back({QStringLiteral("db_tipo"), QStringLiteral("="), QStringLiteral("N")});
    if (selecao.matricula > 0)
        condicoes.push_back({p + QStringLiteral("matricula"), QStringLiteral("="), selecao.matricula});
    if (documento == Documento::Contas && selecao.via != TipoVia::Todas)
        condicoes.push_back(
            {QStringLiteral("rc_vias"), QStringLiteral("="), selecao.via == TipoVia::Coletadas ? 4 : 3});
    // Route bounds count only within a group. Bills of group 5 from route 2, with the final route
    // at kUltimaRotaPossivel, give rc_grupo = 5 and rc_rota >= 2, with no upper bound.
    if (selecao.grupo > 0) {
        condicoes.push_back({p + QStringLiteral("grupo"), QStringLiteral("="), selecao.grupo});
        if (selecao.rotas.inicial > 0)
            condicoes.push_back({p + QStringLiteral("rota"), QStringLiteral(">="), selecao.rotas.inicial});
        if (selecao.rotas.final < kUltimaRotaPossivel)
            condicoes.push_back({p + QStringLiteral("rota"), QStringLiteral("<="), selecao.rotas.final});
    }
    return condicoes;
}

QString TextoCondicoes(const std::vector<Condicao>& condicoes)
{
    QStringList partes;
    // The three-argument arg() fills the markers in one pass, so a value containing "%1" is left
    // as it is.
    for (const Condicao& c : condicoes)
        partes << QStringLiteral("(%1 %2 %3)").arg(c.coluna, c.operador, comoTexto(c.valor));
    return partes.join(QStringLiteral(" and "));
}

QString SqlCondicoes(const std::vector<Condicao>& condicoes)
{
    QStringList partes;
    for (std::size_t i = 0; i < condicoes.size(); ++i)
        partes << QStringLiteral("(%1 %2 %3)").arg(condicoes[i].coluna, condicoes[i].operador, parametro(i));
    // The neutral condition keeps a "where" clause valid when the list is empty.
    return partes.isEmpty() ? QStringLiteral("1 = 1") : partes.join(QStringLiteral(" and "));
}

void VincularCondicoes(data::SqlQuery& query, const std::vector<Condicao>& condicoes)
{
    for (std::size_t i = 0; i < condicoes.size(); ++i)
        query.bind(parametro(i), condicoes[i].valor);
}

} // namespace tarvelo::reports
