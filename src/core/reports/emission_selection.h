#pragma once

#include "route_range.h"

#include <QString>
#include <QVariant>

#include <variant>
#include <vector>

namespace tarvelo::data {
class SqlQuery;
}

namespace tarvelo::reports {

enum class Documento { Contas, SegundasVias, Avisos, Notificacoes };

// Which bills print: every one, those the collector already printed in the
// field (4 copies) or those it retained (3).
enum class TipoVia { Todas = 0, Coletadas = 1, Retidas = 2 };

struct SelecaoEmissao {
    int grupo = 0; // 0: every group (a connection alone)
    FaixaRotas rotas;
    int matricula = 0; // 0: every connection
    TipoVia via = TipoVia::Todas;
};

// What the emission window's boxes hold.
struct EmissaoEscolhida {
    QString grupo;
    RotasEscolhidas rotas;
    QString matricula; // "CDC:", optional
    TipoVia via = TipoVia::Todas;
};

// The window's checks in their order: a group or a connection ("Informar o
// grupo e/ou o CDC."), the route checks, then a connection that is a number
// above 0 ("CDC informado inválido.").
std::variant<SelecaoEmissao, QString> ValidarEmissao(const EmissaoEscolhida& escolha);

// One condition of a document's selection, its value always bound.
struct Condicao {
    QString coluna;
    QString operador;
    QVariant valor;
};

// The conditions a selection puts on a document's rows, in their order: the
// document's own (notices or notifications), the connection, the copy type,
// then, for a group above 0, the group and the route bounds in use.
std::vector<Condicao> CondicoesEmissao(Documento documento, const SelecaoEmissao& selecao);

// The conditions as the operator reads them: "(rc_grupo = 5) and (rc_rota >= 2)".
QString TextoCondicoes(const std::vector<Condicao>& condicoes);

// The same as SQL over named parameters (:c0, :c1, ...), "1 = 1" when none.
QString SqlCondicoes(const std::vector<Condicao>& condicoes);
// Binds the values of SqlCondicoes' parameters.
void VincularCondicoes(data::SqlQuery& query, const std::vector<Condicao>& condicoes);

} // namespace tarvelo::reports
