/*
 * Turns one group's billed services, debt notices and second copies of bills from the office
 * tables into rows of the movement database. Documentos keeps its working state in Estado: the row
 * batches, the document counters, the last parcel number of each connection and the service codes
 * already found. Each loader joins its source with `carga`, takes numbers from that shared state
 * and queues bills, parcels and their detail rows. finish() then ends the batches and stores the
 * counters, so it has to follow the last loader. FinalizarCarga stands apart and marks the group's
 * schedule rows.
 */
#include "core/data/bulk_insert.h"
#include "core/data/database.h"
#include "core/data/sql_date.h"
#include "core/data/sql_query.h"
#include "movement_keys.h"
#include "movement_routines.h"
#include "online_load_steps.h"

#include <QHash>

#include <cmath>

namespace tarvelo::online::carga {

using data::SqlQuery;

namespace {

// Upper case of the letters a to z only: accented letters keep their case.
QString maiusculasAscii(const QString& texto)
{
    // Works on a copy, so the caller's text stays as it was: "Água" becomes "ÁGUA", while "água"
    // becomes "áGUA".
    QString resultado = texto;
    for (QChar& ch : resultado)
        if (ch >= QLatin1Char('a') && ch <= QLatin1Char('z'))
            ch = QChar(ch.unicode() - 'a' + 'A');
    return resultado;
}

const QDate kDataDosAvisos(1974, 5, 6); // marks the bill of a notice itself

// The order is a contract with fatura(), whose callers give values by position. Columns that some
// bills leave null have to stay at the end.
const QStringList kColunasFatura = {
    "seq_fatura",           "seq_roteiro",         "seq_matricula",        "dat_leitura",
    "cod_referencia",       "dat_vencimento",      "val_valor_faturado",   "ind_fatura_emitida",
    "ind_status",           "des_codigo_barras",   "des_linha_digitavel",  "ind_tipo_documento_origem",
    "des_documento_origem", "dat_leitura_proxima", "dat_leitura_anterior", "val_leitura_real",
    "val_leitura_anterior", "val_consumo_medido",  "val_consumo_medio",    "seq_tipo_entrega"};

// The tax rows of a second copy carry their amounts rounded to cents.
double arredondado(double valor)
{
    // std::round takes halves away from zero: 12.346 gives 1234.6, then 1235, then 12.35.
    return std::round(valor * 100) / 100;
}

} // namespace

struct Documentos::Estado {
    explicit Estado(const Contexto& contexto)
        : c(contexto)
        , contador(contexto.db)
        , leituras(contexto.db, contexto.grupo)
        , faturas(contexto.db, QStringLiteral("movimento.ACQ_FATURA"), kColunasFatura)
        , parcelas(contexto.db, QStringLiteral("movimento.ACQ_MATRICULA_SERVICO_PARCELA"),
                   {"seq_matricula", "seq_matricula_servico_parcela", "seq_item_servico_fatura",
                    "seq_servico_fatura", "cod_referencia", "seq_roteiro", "val_valor_parcela", "ind_status",
                    "ind_documento_origem"})
        , movimentoServico(contexto.db, QStringLiteral("movimento.ACQ_MOVIMENTO_SERVICO"),
                           {"seq_matricula", "seq_matricula_servico_parcela", "seq_item_servico",
                            "cod_referencia", "seq_roteiro", "ind_documento_origem", "val_valor_servico"})
        , faturaServico(contexto.db, QStringLiteral("movimento.ACQ_FATURA_SERVICO"),
                        {"seq_fatura", "seq_matricula_servico_parcela", "seq_item_servico", "seq_parcela",
                         "ind_documento_origem", "val_valor_servico"})
        , processos(contexto.db, QStringLiteral("movimento.ACQ_PROCESSO_CORTE"),
                    {"seq_processo_corte", "seq_matricula", "seq_politica_corte", "dat_abertura"})
        , avisos(contexto.db, QStringLiteral("movimento.ACQ_AVISO"),
                 {"seq_aviso", "seq_matricula", "seq_politica_corte", "seq_processo_corte", "seq_fatura",
                  "dat_geracao_aviso", "val_quantidade_debito", "val_valor_debito", "ind_confirma_entrega",
                  "ind_documento"})
        , avisoFatura(contexto.db, QStringLiteral("movimento.ACQ_AVISO_FATURA"),
                      {"seq_aviso", "seq_aviso_fatura", "seq_fatura"})
        , faturaCategoria(contexto.db, QStringLiteral("movimento.ACQ_FATURA_CATEGORIA"),
                          {"seq_fatura", "seq_categoria", "val_numero_economia"})
        , faturaTaxa(contexto.db, QStringLiteral("movimento.ACQ_FATURA_TAXA"),
                     {"seq_fatura", "seq_categoria", "seq_taxa", "val_numero_economia", "ind_situacao",
                      "ind_tipo_consumo", "val_valor_faturado", "val_valor_calculado",
                      "val_consumo_faturado"})
    {
        // Numbering goes on from the parcels already stored for the group's connections, so new
        // rows do not repeat a number. This is read once, at construction; parcels stored later by
        // other code would not be seen.
        SqlQuery q(c.db, QStringLiteral(
                             "select seq_matricula, max(seq_matricula_servico_parcela) from "
                             "movimento.ACQ_MATRICULA_SERVICO_PARCELA where seq_matricula in "
                             "(select cg_matricula from carga where cg_grupo = :g) group by seq_matricula"));
        q.bind(QStringLiteral(":g"), c.grupo).exec();
        while (q.next())
            ultimaParcela.insert(q.toInt(0), q.toInt(1));
    }

    // A connection without stored parcels is created at 0 by operator[] and gets 1; one whose last
    // parcel is 7 gets 8.
    int proximaParcela(int matricula) { return ++ultimaParcela[matricula]; }

    // Registers a description the first time it is met, then looks up its code; later calls are
    // answered from the cache. The key is trimmed but keeps its case. A lookup that finds nothing
    // is cached as 0.
    int codigoServico(const QString& descricao)
    {
        const QString chave = descricao.trimmed();
        auto it = servicos.find(chave);
        if (it == servicos.end()) {
            sp_atualiza_servico(c.db, chave);
            it = servicos.insert(chave, fc_busca_servico(c.db, chave).value_or(0));
        }
        return *it;
    }

    void parcela(int matricula, int numero, int item, int servico, const QString& referencia, int roteiro,
                 double valor)
    {
        parcelas.add({matricula, numero, item, servico, referencia, roteiro, valor, "A", "01"});
    }

    // A bill row; the columns it leaves out at the end are null.
    void fatura(std::vector<QVariant> linha)
    {
        // Growing the vector appends null QVariants up to the 20 columns: the 9 values of a
        // notice's item bill get 11 nulls. A longer row would be cut.
        linha.resize(static_cast<std::size_t>(kColunasFatura.size()));
        faturas.add(std::move(linha));
    }

    // Held by reference: the Contexto given to Documentos must outlive it.
    const Contexto& c;
    ControleContador contador;
    LeiturasDaMatricula leituras;
    data::BulkInsert faturas, parcelas, movimentoServico, faturaServico, processos, avisos, avisoFatura,
        faturaCategoria, faturaTaxa;
    // Shared by the three loaders, so a connection with billed services, notices and second copies
    // gets one unbroken run of parcel numbers.
    QHash<int, int> ultimaParcela;
    QHash<QString, int> servicos;
};

Documentos::Documentos(const Contexto& c)
    : m(std::make_unique<Estado>(c))
{
}

// Defined here because unique_ptr needs the complete Estado to delete it, and the header only
// declares it. It does not call finish().
Documentos::~Documentos() = default;

// Gives each service a parcel and a service movement row, tied together by the same connection,
// parcel and item numbers.
void Documentos::CarregarServicosFaturados()
{
    SqlQuery q(m->c.db,
               QStringLiteral("select S.sr_matricula, C.cg_grupo, C.cg_rota, C.cg_referencia, "
                              "S.sr_descricao, S.sr_valor, S.sr_ind_credito from servicos S join carga C on "
                              "C.cg_matricula = S.sr_matricula and C.cg_referencia = S.sr_referencia "
                              "and C.cg_grupo = S.sr_grupo where S.sr_grupo = :g and S.sr_valor > 0 "
                              "order by S.sr_matricula, S.sr_sequencia"));
    q.bind(QStringLiteral(":g"), m->c.grupo).exec();
    struct Linha {
        int matricula, roteiro;
        QString referencia, descricao;
        double valor;
    };
    // The result is read to its end before codigoServico() runs its own statements on the same
    // database.
    std::vector<Linha> linhas;
    // The query lets only positive values through, so the sign comes from the credit flag alone:
    // 15.00 marked "S" is stored as -15.00.
    while (q.next())
        linhas.push_back({q.toInt(0), ChaveRoteiro(q.toInt(1), q.toInt(2)), CodigoReferencia(q.toDate(3)),
                          q.toText(4), q.toText(6) == QLatin1String("S") ? -q.toDouble(5) : q.toDouble(5)});
    // Items count from 1 within this load, while parcels continue the stored ones: with last
    // parcel 4, two services become parcels 5 and 6, items 1 and 2.
    QHash<int, int> itens;
    for (const Linha& l : linhas) {
        const int parcela = m->proximaParcela(l.matricula);
        const int item = ++itens[l.matricula];
        m->parcela(l.matricula, parcela, item, m->codigoServico(l.descricao), l.referencia, l.roteiro,
                   l.valor);
        m->movimentoServico.add({l.matricula, parcela, item, l.referencia, l.roteiro, "01", l.valor});
    }
}

// Each debt row becomes a cutting process, a notice and a bill for the notice itself; each month
// owed then becomes a bill of its own, with a link to the notice, a parcel and a service row.
void Documentos::CarregarAvisos()
{
    data::Database& db = m->c.db;
    const int servicoNotificacao = m->codigoServico(QStringLiteral("NOTIFICACAO DE DEBITO"));
    SqlQuery hoje(db, QStringLiteral("select ") + db.dialect().today());
    const QVariant dataHoje = data::dateToSql(data::dateFromSql(hoje.scalar()));
    // The process number has no counter here: it starts from the highest stored one, or 0 in an
    // empty table, and grows in memory, because rows still queued would not show in max().
    int processo = SqlQuery(db, QStringLiteral("select coalesce(max(seq_processo_corte), 0) from "
                                               "movimento.ACQ_PROCESSO_CORTE"))
                       .scalar()
                       .toInt();

    struct Item {
        QDate mes;
        double valor;
    };
    // Grouped by connection and reference, the pair that a `debitos` row is matched on below, so
    // the items need no query per notice.
    QHash<QPair<int, QDate>, QList<Item>> itens;
    SqlQuery qi(db, QStringLiteral("select di_matricula, di_referencia, di_referencia_debito, di_valor from "
                                   "debitos_itens where di_grupo = :g and di_referencia_debito is not null "
                                   "and di_valor > 0 order by di_matricula, di_sequencia"));
    qi.bind(QStringLiteral(":g"), m->c.grupo).exec();
    while (qi.next())
        itens[{qi.toInt(0), qi.toDate(1)}].append({qi.toDate(2), qi.toDouble(3)});

    SqlQuery q(db,
               QStringLiteral("select D.db_matricula, C.cg_grupo, C.cg_rota, D.db_referencia, D.db_tipo, "
                              "D.db_qtde_debitos, D.db_valor_total, D.db_data_vencimento, D.db_codigo_barras "
                              "from debitos D join carga C on C.cg_matricula = D.db_matricula and "
                              "C.cg_referencia = D.db_referencia and C.cg_grupo = D.db_grupo "
                              "where D.db_grupo = :g order by D.db_matricula, D.db_data_vencimento"));
    q.bind(QStringLiteral(":g"), m->c.grupo).exec();
    QHash<int, int> itemDaLigacao;
    while (q.next()) {
        const int matricula = q.toInt(0);
        const int roteiro = ChaveRoteiro(q.toInt(1), q.toInt(2));
        // Only a null type is replaced by "N"; an empty text is kept.
        const QString tipo = q.isNull(4) ? QStringLiteral("N") : q.toText(4);
        const int quantidade = q.toInt(5);
        const double total = q.toDouble(6);
        const QVariant vencimento = data::dateToSql(q.toDate(7));
        const QString barra = q.toText(8);

        m->processos.add({++processo, matricula, 1, dataHoje});
        // The notice and its bill point at each other, the notice by the bill's number and the
        // bill by the notice's number as its origin document, so both are drawn before either row
        // is queued.
        const qint64 aviso = m->contador.sp_incrementa_controle_contador(ControleContador::Aviso);
        const qint64 fatura = m->contador.sp_incrementa_controle_contador(ControleContador::Fatura);
        // The fixed date serves as both reading date and reference, which sets this bill apart
        // from those of the months owed. It carries the whole debt.
        m->fatura({fatura, roteiro, matricula, data::dateToSql(kDataDosAvisos),
                   CodigoReferencia(kDataDosAvisos), vencimento, total, "N", "RE", barra,
                   FC_CODIGO_BARRAS_CONTROLE(barra), 4, QString::number(aviso)});
        m->avisos.add({aviso, matricula, 1, processo, fatura, dataHoje, quantidade, total, "N", tipo});
        // Above six debts the notice stands with its total only: a quantity of 6 is still
        // itemised, 7 is not.
        if (quantidade > 6)
            continue;
        // value() yields an empty list when the connection has no items for this reference, and
        // the notice then goes out without item bills.
        for (const Item& item : itens.value({matricula, q.toDate(3)})) {
            const qint64 faturaItem = m->contador.sp_incrementa_controle_contador(ControleContador::Fatura);
            m->fatura({faturaItem, roteiro, matricula, data::dateToSql(item.mes), CodigoReferencia(item.mes),
                       vencimento, item.valor, "N", "RE"});
            // Counts on across the notices of a connection: if the first has items 1 and 2, the
            // next begins at 3. The notice link and the parcel use the same number.
            const int numero = ++itemDaLigacao[matricula];
            m->avisoFatura.add({aviso, numero, faturaItem});
            const int parcela = m->proximaParcela(matricula);
            m->parcela(matricula, parcela, numero, servicoNotificacao, CodigoReferencia(item.mes), roteiro,
                       item.valor);
            // The item and parcel numbers are both 1 because this bill holds a single service.
            m->faturaServico.add({faturaItem, parcela, 1, 1, "01", item.valor});
        }
    }
}

// Rebuilds each earlier bill from one wide row: the bill, up to six months of history, its
// services, and its category and tax rows.
void Documentos::CarregarSegundasVias()
{
    SqlQuery q(m->c.db,
               QStringLiteral("select S.*, C.cg_grupo, C.cg_rota, C.cg_numero_hd, C.cg_economia_res, "
                              "C.cg_economia_com, C.cg_economia_ind, C.cg_economia_pub, C.cg_economia_soc, "
                              "C.cg_economia_ea from segundas_vias S join carga C on C.cg_matricula = "
                              "S.sv_matricula and C.cg_referencia = S.sv_referencia and C.cg_grupo = "
                              "S.sv_grupo where S.sv_grupo = :g "
                              "order by S.sv_matricula, S.sv_referencia_seg_via"));
    q.bind(QStringLiteral(":g"), m->c.grupo).exec();
    // Pairs each unit column with its category code. The order matters: the first one with units
    // is kept as `primeira`.
    static const std::pair<const char*, int> categorias[] = {{"cg_economia_res", 1}, {"cg_economia_com", 2},
                                                             {"cg_economia_ind", 3}, {"cg_economia_pub", 4},
                                                             {"cg_economia_soc", 6}, {"cg_economia_ea", 8}};
    QHash<int, int> itemDeServico;
    while (q.next()) {
        const int matricula = q.toInt("sv_matricula");
        const int roteiro = ChaveRoteiro(q.toInt("cg_grupo"), q.toInt("cg_rota"));
        const QString hidrometro = q.toText("cg_numero_hd");
        const QDate mes = q.toDate("sv_referencia_seg_via");
        const QString referencia = CodigoReferencia(mes);
        const QString barra = q.toText("sv_codigo_barras");
        const qint64 fatura = m->contador.sp_incrementa_controle_contador(ControleContador::Fatura);
        const QDate leitura = q.toDate("sv_data_leitura");
        // The next reading is set 30 days after this one, so 10 March gives 9 April; without a
        // valid reading date it stays null. The last column, the delivery type, is left to
        // fatura() to fill with null.
        m->fatura({fatura, roteiro, matricula, data::dateToSql(leitura), referencia,
                   data::dateToSql(q.toDate("sv_data_vencimento")), q.toDouble("sv_valor_total"), "N", "PE",
                   barra, FC_CODIGO_BARRAS_CONTROLE(barra), QVariant(), QVariant(),
                   leitura.isValid() ? data::dateToSql(leitura.addDays(30)) : QVariant(),
                   data::dateToSql(q.toDate("sv_data_leitura_anterior")), q.value("sv_leitura_atual"),
                   q.value("sv_leitura_anterior"), q.value("sv_consumo_faturado"), q.value("sv_media")});

        // Slots without a valid month are skipped, so a short history adds no readings.
        for (int i = 1; i <= 6; ++i) {
            const QByteArray mesColuna = "sv_ref_cons_" + QByteArray::number(i);
            const QByteArray consumoColuna = "sv_cons_" + QByteArray::number(i);
            const QDate mesHistorico = q.toDate(mesColuna.constData());
            if (mesHistorico.isValid())
                m->leituras.sp_atualiza_matricula_leitura(matricula, mesHistorico, mesHistorico, hidrometro,
                                                          m->c.grupo, q.toInt(consumoColuna.constData()), 0);
        }

        double agua = 0, esgoto = 0;
        for (int i = 1; i <= 9; ++i) {
            // The slot number is padded to two digits to match the column names: 1 reads
            // sv_servico_01 and sv_valor_01.
            const QByteArray n = QByteArray::number(i).rightJustified(2, '0');
            const QString descricao = maiusculasAscii(q.toText(("sv_servico_" + n).constData()).trimmed());
            const double valor = q.toDouble(("sv_valor_" + n).constData());
            if (descricao.isEmpty() || valor == 0)
                continue;
            // Water and sewage are held back for the tax rows below instead of becoming parcels.
            // If a name repeats, the later slot's value is the one kept.
            if (descricao == QLatin1String("AGUA") || descricao == QStringLiteral("ÁGUA")) {
                agua = valor;
            } else if (descricao == QLatin1String("ESGOTO")) {
                esgoto = valor;
            } else {
                // The first item of a connection is 501 and the next 502, continuing over its
                // other second copies. This keeps them apart from the billed services' items,
                // which start at 1.
                auto& item = itemDeServico[matricula];
                item = item == 0 ? 501 : item + 1;
                const int parcela = m->proximaParcela(matricula);
                m->parcela(matricula, parcela, item, m->codigoServico(descricao), referencia, roteiro, valor);
                m->faturaServico.add({fatura, parcela, item, 1, "01", valor});
            }
        }

        int total = 0, comEconomias = 0;
        std::optional<std::pair<int, int>> primeira; // category and its units
        for (const auto& [coluna, categoria] : categorias) {
            const int economias = q.toInt(coluna);
            total += economias;
            if (economias > 0) {
                ++comEconomias;
                if (!primeira)
                    primeira = {categoria, economias};
            }
        }
        // Without units there is no category to charge, so only the category and tax rows are left
        // out; the bill and services queued above remain.
        if (!primeira)
            continue;
        const int unidades = total == 0 ? 1 : total;
        // Consumption per unit, halves rounded up: 50 over 4 units is 12.5 and becomes 13.
        const int consumo = static_cast<int>(std::floor(q.toDouble("sv_consumo_faturado") / unidades + 0.5));
        // Units in two or more categories are put together under category 5: 3 residential and 1
        // commercial give category 5 with 4 units. With 3 residential alone it is category 1 with
        // 3.
        const auto [categoria, economias] = comEconomias >= 2 ? std::pair{5, unidades} : *primeira;
        m->faturaCategoria.add({fatura, categoria, economias});
        // Tax 1 is water and 2 sewage, each written only for a positive amount. The consumption is
        // the rounded share times the units, so the 50 above is stored as 13 * 4 = 52.
        for (const auto& [taxa, valor] : {std::pair{1, agua}, std::pair{2, esgoto}})
            if (valor > 0)
                m->faturaTaxa.add({fatura, categoria, taxa, economias, 1, "L", arredondado(valor),
                                   arredondado(valor), consumo * economias});
    }
}

void Documentos::finish()
{
    // Names each BulkInsert of Estado; a new one has to be added here or its rows are not
    // finished.
    for (data::BulkInsert* b :
         {&m->faturas, &m->parcelas, &m->movimentoServico, &m->faturaServico, &m->processos, &m->avisos,
          &m->avisoFatura, &m->faturaCategoria, &m->faturaTaxa})
        b->finish();
    m->leituras.finish();
    // The counters are stored last, after the rows that use their numbers.
    m->contador.gravar();
}

// Matches on route and reference together, and on each reference the group has in
// ACQ_GRUPO_REFERENCIA, not just the Contexto's. Those rows must already exist, or nothing is
// marked.
void FinalizarCarga(const Contexto& c)
{
    SqlQuery q(
        c.db, QStringLiteral("update movimento.ACQ_GRUPO_FATURA_CRONOGRAMA set ind_gerado = 'S' where exists "
                             "(select 1 from movimento.ACQ_GRUPO_REFERENCIA G where G.seq_grupo_fatura = :g "
                             "and G.seq_roteiro = movimento.ACQ_GRUPO_FATURA_CRONOGRAMA.seq_roteiro "
                             "and G.cod_referencia = movimento.ACQ_GRUPO_FATURA_CRONOGRAMA.cod_referencia)"));
    q.bind(QStringLiteral(":g"), c.grupo).exec();
}

} // namespace tarvelo::online::carga
