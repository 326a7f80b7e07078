/*
 * Rebuilds from a collector's database file the route that a load file would have given. The
 * route's key and month are read first, since the later queries are bound to them; taxes and
 * pending invoices are then gathered per connection, and the last query joins everything into one
 * entry for each movement row. Beside the typed route it keeps raw column values per connection,
 * for copying into the collector's own table.
 */
#include "collector_route.h"

#include "loader/loader_sql.h"

#include "core/data/sql_date.h"
#include "core/load/load_connection_rules.h"
#include "core/load/text_cleaning.h"
#include "core/load/windows1252.h"
#include "core/online/movement_keys.h"

#include <stdexcept>

namespace tarvelo::simulator {

namespace {

using loader::runSql;

// The route's connections as a subquery, put into other statements through `%1`. Any statement
// that includes it must therefore be given `:roteiro` and `:referencia`.
const QString kRouteConnections =
    QStringLiteral("select seq_matricula from ACQ_MOVIMENTO where seq_roteiro = :roteiro and "
                   "cod_referencia = :referencia");

// The two indicators become numbers, and the load file's rule turns these into the pair of
// characters kept. "N" with 10, for example, passes 2 and 7; the first character returned is the
// access, the second the calculation.
LoadedOccurrence occurrence(int codigo, const QString& leitura, int consumo)
{
    const qint64 acesso = leitura == QLatin1String("P") ? 1 : leitura == QLatin1String("N") ? 2 : 3;
    const qint64 calculo = consumo == 1 ? 2 : consumo == 10 ? 7 : consumo == 9 ? 8 : 6;
    const QByteArray code = load::CodigoLeituraCalculo(acesso, calculo);
    return {codigo, code.at(0), code.at(1)};
}

// With parent 10 and type 2, member 12 gives true and 10 itself false; with type 3 it is the other
// way round. A null parent arrives as 0 and means no set. A missing type also arrives as 0 and
// follows the last rule, so only the parent gives true.
bool readsThroughItsSet(int matricula, int pai, int tipoConsumidor)
{
    if (pai <= 0)
        return false;
    if (tipoConsumidor == 2)
        return matricula != pai;
    return tipoConsumidor != 1 && tipoConsumidor != 9 && matricula == pai;
}

// A street as the load file writes it: 48 characters, cleaned, then trimmed by the reader.
QByteArray streetText(const QString& name)
{
    // The cut comes before the trim, so a name with a space as its 48th character ends up shorter
    // than 48. Windows-1252 has one byte per character, so counting bytes counts characters.
    QByteArray text = load::toWindows1252(name).left(48);
    load::LimparTexto(text);
    return text.trimmed();
}

} // namespace

CollectorRoute readCollectorRoute(const QSqlDatabase& collector)
{
    CollectorRoute r;
    {
        // One row is read and it names the whole route; the inner block ends the query before the
        // others start.
        QSqlQuery q =
            runSql(collector, QStringLiteral("select seq_roteiro, cod_referencia, dat_leitura_prevista "
                                             "from ACQ_GRUPO_FATURA_CRONOGRAMA"));
        if (!q.next())
            throw std::runtime_error("the collector file names no route");
        r.seqRoteiro = q.value(0).toInt();
        r.codReferencia = q.value(1).toString().trimmed();
        r.rota.leituraPrevista = data::dateFromSql(q.value(2));
    }
    // The month is checked before anything is derived from it: "2024.03" becomes "202403" in the
    // route, while `codReferencia` keeps the file's own form for the queries.
    const QDate month = online::MesDoCodigo(r.codReferencia);
    if (!month.isValid())
        throw std::runtime_error("the collector file's reference is not a month");
    r.rota.grupo = online::GrupoDaChave(r.seqRoteiro);
    r.rota.rota = online::RotaDaChave(r.seqRoteiro);
    r.rota.referencia = month.toString(QStringLiteral("yyyyMM")).toLatin1();
    // Shared by every query limited to the route.
    const QVariantMap route{{QStringLiteral(":roteiro"), r.seqRoteiro},
                            {QStringLiteral(":referencia"), r.codReferencia}};

    for (QSqlQuery q = runSql(collector, QStringLiteral("select cod_agente from ACQ_AGENTE")); q.next();)
        r.rota.agentes << q.value(0).toInt();
    for (QSqlQuery q = runSql(collector, QStringLiteral("select cod_ocorrencia, ind_leitura, ind_consumo "
                                                        "from ACQ_OCORRENCIA"));
         q.next();)
        r.rota.ocorrencias << occurrence(q.value(0).toInt(), q.value(1).toString().trimmed(),
                                         q.value(2).toInt());
    // `distinct` compares the stored names, so two that differ only after the cut can still give
    // equal texts here. The field work removes such repeats itself.
    for (QSqlQuery q = runSql(collector,
                              QStringLiteral("select distinct des_logradouro from ACQ_LOGRADOURO where "
                                             "seq_logradouro in (select seq_logradouro from ACQ_MATRICULA "
                                             "where seq_matricula in (%1))")
                                  .arg(kRouteConnections),
                              route);
         q.next();)
        r.rota.logradouros << streetText(q.value(0).toString());

    // Water and sewer situations: 1 active, 3 active but blocked, 4 not served.
    QHash<int, std::pair<bool, bool>> served;
    for (QSqlQuery q =
             runSql(collector,
                    QStringLiteral("select seq_matricula, seq_taxa, ind_situacao from ACQ_MOVIMENTO_TAXA "
                                   "where seq_roteiro = :roteiro and cod_referencia = :referencia"),
                    route);
         q.next();) {
        const bool active = q.value(2).toInt() == 1 || q.value(2).toInt() == 3;
        // A connection seen for the first time starts with both flags false, and `|=` lets one
        // active row outweigh inactive ones in any order. Tax 1 counts as water and every other
        // tax as sewer.
        std::pair<bool, bool>& s = served[q.value(0).toInt()];
        (q.value(1).toInt() == 1 ? s.first : s.second) |= active;
    }
    // Pending invoices per connection, earliest month first, since "yyyy.MM" sorts as text in time
    // order. An unreadable month still takes its place as "000000", so the number of copies stays
    // right; the field work skips it when asking for copies.
    QHash<int, QList<QByteArray>> copies;
    for (QSqlQuery q = runSql(collector,
                              QStringLiteral("select seq_matricula, cod_referencia from ACQ_FATURA "
                                             "where ind_status = 'PE' and seq_matricula in (%1) "
                                             "order by seq_matricula, cod_referencia, seq_fatura")
                                  .arg(kRouteConnections),
                              route);
         q.next();) {
        const QDate copy = online::MesDoCodigo(q.value(1).toString());
        copies[q.value(0).toInt()] << (copy.isValid() ? copy.toString(QStringLiteral("yyyyMM")).toLatin1()
                                                      : QByteArray("000000"));
    }

    // The left joins keep a movement row whose connection or consumer row is missing; its columns
    // then come as null. The `case` puts connections without a reading sequence first, whatever
    // order the database gives nulls, and this becomes the order of the visits.
    QSqlQuery q = runSql(collector, QStringLiteral(R"(
select mv.seq_matricula, m.seq_matricula_principal, p.ind_tipo_consumidor, mv.val_numero_digitos,
       mv.val_leitura_anterior, mv.val_consumo_medio, mv.dat_leitura_anterior, p.ind_calcula_fatura,
       p.ind_emite_fatura, (select count(*) from ACQ_AVISO a where a.seq_matricula = mv.seq_matricula) as avisos,
       m.seq_leitura, mv.cod_hidrometro, mv.dat_vencimento, mv.dat_troca, mv.val_consumo_troca,
       mv.ind_entrega_especial
from ACQ_MOVIMENTO mv
left join ACQ_MATRICULA m on m.seq_matricula = mv.seq_matricula
left join ACQ_MATRICULA_PENTORA p on p.seq_matricula = mv.seq_matricula
where mv.seq_roteiro = :roteiro and mv.cod_referencia = :referencia
order by case when m.seq_leitura is null then 0 else 1 end, m.seq_leitura, mv.seq_matricula)"),
                         route);
    while (q.next()) {
        LoadedConnection c;
        c.matricula = q.value(0).toInt();
        c.matriculaPai = q.value(1).toInt();
        c.virtual_ = readsThroughItsSet(c.matricula, c.matriculaPai, q.value(2).toInt());
        // A connection without tax rows gets the default pair, both false, and so nature 0.
        const auto [water, sewer] = served.value(c.matricula);
        c.natureza = water && sewer ? 2 : water ? 1 : sewer ? 3 : 0;
        c.capacidade = q.value(3).toInt();
        c.leituraAnterior = q.value(4).toInt();
        c.consumoMedio = q.value(5).toInt();
        c.dataLeituraAnterior = data::dateFromSql(q.value(6));
        // Only an explicit "N" turns calculation or issue off; a null or blank counts as yes.
        c.calculaConta = q.value(7).toString().trimmed() != QLatin1String("N");
        c.emiteConta = q.value(8).toString().trimmed() != QLatin1String("N");
        // A set's parent of type 2 or 9, or a member of one of type 3 or 8,
        // has no second copies or debts in a load file: its collector works
        // them no more than the load file's collector would.
        if (load::CarregaDadosDaLigacao(q.value(2).toInt(), c.matricula, c.matriculaPai)) {
            c.temAvisoDebito = q.value(9).toInt() > 0;
            c.segundasVias = copies.value(c.matricula);
        }
        r.rota.ligacoes << c;
        // These values stay as the database gave them, so a null remains null here though the
        // typed fields above turn it into 0. The route number is the exception: it comes from the
        // key, not from the row.
        r.cargaDaLigacao.insert(c.matricula, {{QStringLiteral("seq_rota"), r.rota.rota},
                                              {QStringLiteral("seq_leitura"), q.value(10)},
                                              {QStringLiteral("cod_hidrometro"), q.value(11)},
                                              {QStringLiteral("val_consumo_medio"), q.value(5)},
                                              {QStringLiteral("dat_vencimento"), q.value(12)},
                                              {QStringLiteral("dat_leitura_anterior"), q.value(6)},
                                              {QStringLiteral("val_leitura_anterior"), q.value(4)},
                                              {QStringLiteral("dat_troca"), q.value(13)},
                                              {QStringLiteral("val_consumo_troca"), q.value(14)},
                                              {QStringLiteral("ind_entrega_especial"), q.value(15)}});
    }
    return r;
}

} // namespace tarvelo::simulator
