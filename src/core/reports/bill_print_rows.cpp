/*
 * Reads the rows behind printed bills, second copies and debt letters, and hands them one at a
 * time to a caller's callback. Each of the three readers turns the selection into conditions with
 * CondicoesEmissao, puts their SQL text into its query and lets percorrer bind the values and
 * stream the result. A row becomes a FaturaImpressa or a CartaDebito that lives only for its
 * callback, so a long run is never gathered in memory here. Second copies also need messages,
 * water quality and occurrences per group, which are loaded before streaming starts. Each reader
 * returns the number of rows it delivered.
 */
#include "bill_print_rows.h"

#include "core/app/brazilian_locale.h"
#include "core/billing/group_data.h"
#include "core/billing/number_format.h"
#include "core/data/database.h"
#include "core/data/sql_query.h"

#include <map>

namespace tarvelo::reports {

namespace {

// The order here is the index order of every economias array, and colunasEconomia selects by the
// same list. A new suffix also needs the array size of 6 changed, and a reordering changes what
// each index means to whoever prints it.
const char* const kSufixosEconomia[] = {"res", "com", "ind", "pub", "soc", "ea"};

// Joins the prefix to each suffix and looks the column up by name: with "cg_economia_", index 2 is
// read from cg_economia_ind. The query must have selected all six columns.
std::array<int, 6> economias(const data::SqlQuery& q, const char* prefixo)
{
    std::array<int, 6> e{};
    for (std::size_t i = 0; i < e.size(); ++i)
        e[i] = q.toInt(q.column((QByteArray(prefixo) + kSufixosEconomia[i]).constData()));
    return e;
}

// Builds the select list that economias later reads. The prefix may carry a table alias, as in
// "C.cg_economia_", while the reading side passes the prefix without it, since a result column is
// named without its table.
QString colunasEconomia(const char* prefixo)
{
    QStringList c;
    for (const char* sufixo : kSufixosEconomia)
        c << QLatin1String(prefixo) + QLatin1String(sufixo);
    return c.join(QStringLiteral(", "));
}

// Keeps a null apart from a real zero, for column names built at run time. The temporary Latin-1
// bytes live until the end of the full expression, so the pointer holds for the whole call.
std::optional<qint64> inteiro(const data::SqlQuery& q, const QString& coluna)
{
    return q.toOptionalInt64(coluna.toLatin1().constData());
}

// Formats the value in the Brazilian locale; a null gives a null string, so the cell prints blank
// and not as a zero amount.
QString valorTexto(const data::SqlQuery& q, const QString& coluna)
{
    const int c = q.column(coluna.toLatin1().constData());
    return q.isNull(c) ? QString() : billing::FormatarValor(q.toDouble(c), app::localidadeBrasileira());
}

// Runs a document query with its selection bound, streaming its rows.
int percorrer(data::SqlQuery& q, const std::vector<Condicao>& condicoes,
              const std::function<void(const data::SqlQuery&)>& cada)
{
    // The values must be bound from the same list that produced the SQL text, and before exec.
    // Streaming is also asked for ahead of exec, because it governs how the result is fetched.
    VincularCondicoes(q, condicoes);
    q.streamRows().exec();
    int lidas = 0;
    while (q.next()) {
        cada(q);
        ++lidas;
    }
    return lidas;
}

// Fills a bill from one report_conta row, which already holds all that is printed, so no other
// table or group data is needed. Readings and consumption stay optional so that a missing one
// differs from zero.
FaturaImpressa lerConta(const data::SqlQuery& q)
{
    FaturaImpressa f;
    f.grupo = q.toInt("rc_grupo");
    f.rota = q.toInt("rc_rota");
    f.sequencia = q.toInt("rc_sequencia");
    f.matricula = q.toInt("rc_matricula");
    f.referencia = q.toDate("rc_referencia");
    f.vencimento = q.toDate("rc_data_vencto");
    f.nome = q.toText("rc_nome");
    f.endereco = q.toText("rc_endereco");
    f.numImovel = q.toText("rc_num_imovel");
    f.complemento = q.toText("rc_complemento");
    f.entregaAlternativa = q.toText("rc_entrega_alternativa");
    f.inscricao = q.toText("rc_inscricao");
    f.numeroHd = q.toText("rc_numero_hd");
    f.natureza = q.toText("rc_desc_natureza_ligacao");
    f.economias = economias(q, "rc_economia_");
    f.consumoMedio = q.toOptionalInt64("rc_consumo_medio");
    f.dataLeituraAnterior = q.toDate("rc_data_leit_ant");
    f.leituraAnterior = q.toOptionalInt64("rc_leitura_ant");
    f.dataLeitura = q.toDate("rc_data_leitura");
    f.leituraAtual = q.toOptionalInt64("rc_leitura_ajustada");
    f.proximaLeitura = q.toDate("rc_proxima_leitura");
    f.consumo = q.toOptionalInt64("rc_consumo");
    f.diasConsumo = q.toOptionalInt64("rc_dias_consumo");
    f.ocorrencia = q.toText("rc_desc_ocorrencia");
    // A line is kept when it has either a text or a value, so a text with a null value still
    // prints as a plain line. Blank slots are dropped and later ones move up; a value of 0 that
    // isn't null is kept here, unlike in lerSegundaVia.
    for (int i = 1; i <= 9; ++i) {
        const QString texto = q.toText(QStringLiteral("rc_servico%1").arg(i).toLatin1().constData());
        const int valor = q.column(QStringLiteral("rc_valor%1").arg(i).toLatin1().constData());
        if (!texto.trimmed().isEmpty() || !q.isNull(valor))
            f.lancamentos.push_back(
                {texto, q.isNull(valor) ? std::nullopt : std::optional(q.toDouble(valor))});
    }
    f.total = q.toDouble("rc_valor_total");
    f.barra = q.toText("rc_barra");
    f.linhaDigitavel = q.toText("rc_controle_barra");
    // Blank messages are added too, so both lists always have three entries and a message keeps
    // its position.
    for (int i = 1; i <= 3; ++i) {
        f.mensagensBarra << q.toText(QStringLiteral("rc_mensagem_barra%1").arg(i).toLatin1().constData());
        f.mensagens << q.toText(QStringLiteral("rc_mensagem%1").arg(i).toLatin1().constData());
    }
    // A slot without a valid month is skipped, so historico may hold fewer than six entries, in
    // slot order.
    for (int i = 1; i <= 6; ++i) {
        const QDate referencia = q.toDate(QStringLiteral("rc_hist_ref_%1").arg(i).toLatin1().constData());
        if (referencia.isValid())
            f.historico.push_back(
                {referencia, inteiro(q, QStringLiteral("rc_hist_cons_%1").arg(i)),
                 q.toText(QStringLiteral("rc_hist_ocor_%1").arg(i).toLatin1().constData())});
    }
    const char* const quadro[] = {"faixa", "cons", "tarifa", "valor"};
    for (std::size_t c = 0; c < 4; ++c)
        f.titulosQuadro[c] = q.toText(
            QStringLiteral("rc_tarif_%1_titulo").arg(QLatin1String(quadro[c])).toLatin1().constData());
    // The band text decides whether a row exists: with bands 1, 2 and 4 filled, quadro gets three
    // rows and the fourth band becomes the third row, whatever values the empty slot holds.
    for (int i = 1; i <= 7; ++i) {
        const QString faixa = q.toText(QStringLiteral("rc_tarif_faixa_%1").arg(i).toLatin1().constData());
        if (faixa.trimmed().isEmpty())
            continue;
        f.quadro.push_back({faixa, q.toText(QStringLiteral("rc_tarif_cons_%1").arg(i).toLatin1().constData()),
                            valorTexto(q, QStringLiteral("rc_tarif_tarifa_%1").arg(i)),
                            valorTexto(q, QStringLiteral("rc_tarif_valor_%1").arg(i))});
    }
    // A valid analysis date stands for the whole block; without it qualidade stays unset even if
    // single results are present.
    if (q.toDate("rc_qa_data").isValid())
        f.qualidade = QualidadeImpressa{q.toDate("rc_qa_data"),
                                        q.toText("rc_qa_ph"),
                                        q.toText("rc_qa_cor"),
                                        q.toText("rc_qa_turbidez"),
                                        q.toText("rc_qa_cloro"),
                                        q.toText("rc_qa_fluoreto"),
                                        q.toText("rc_qa_coliformes_totais"),
                                        q.toText("rc_qa_coliformes_termotolerantes")};
    return f;
}

// The delivery line of a second copy: the alternative address, else the
// automatic debit's bank and branch.
QString entrega(const data::SqlQuery& q)
{
    const QString alternativa = q.toText("cg_entrega_alternativa");
    if (!alternativa.trimmed().isEmpty())
        return alternativa;
    // Both numbers must be above 0; a bank without a branch gives no delivery line.
    const int banco = q.toInt("cg_codigo_banco"), agencia = q.toInt("cg_agencia");
    if (banco > 0 && agencia > 0)
        return QStringLiteral("Débito Automático - Banco: %1 - Agência: %2").arg(banco).arg(agencia);
    return {};
}

// Builds the same bill type from a segundas_vias row, its joined carga columns and the group's
// preloaded data. The natureza, proximaLeitura, linhaDigitavel, mensagensBarra, titulosQuadro and
// quadro fields are not filled, so code that prints both kinds must cope with their defaults.
FaturaImpressa lerSegundaVia(const data::SqlQuery& q, const billing::DadosGrupo& grupo)
{
    FaturaImpressa f;
    f.segundaVia = true;
    f.grupo = q.toInt("sv_grupo");
    f.rota = q.toInt("sv_rota");
    f.sequencia = q.toInt("cg_sequencia");
    f.matricula = q.toInt("sv_matricula");
    f.referencia = q.toDate("sv_referencia");
    f.referenciaSegundaVia = q.toDate("sv_referencia_seg_via");
    f.vencimento = q.toDate("sv_data_vencimento");
    f.nome = q.toText("cg_nome");
    f.endereco = q.toText("cg_endereco");
    f.numImovel = q.toText("cg_num_imovel");
    f.complemento = q.toText("cg_complemento");
    f.inscricao = q.toText("cg_inscricao");
    f.numeroHd = q.toText("cg_numero_hd");
    f.economias = economias(q, "cg_economia_");
    f.entregaAlternativa = entrega(q);
    f.dataLeituraAnterior = q.toDate("sv_data_leitura_anterior");
    f.dataLeitura = q.toDate("sv_data_leitura");
    f.leituraAnterior = q.toOptionalInt64("sv_leitura_anterior");
    f.leituraAtual = q.toOptionalInt64("sv_leitura_atual");
    f.consumo = q.toOptionalInt64("sv_consumo_faturado");
    f.diasConsumo = q.toOptionalInt64("sv_dias_consumo");
    f.consumoMedio = q.toOptionalInt64("sv_media");
    // The occurrence text is shown only if its code is known to the group and its mensagem flag is
    // "1" or "S"; otherwise ocorrencia stays empty.
    if (const auto o = grupo.ocorrencias.find(q.toInt("sv_ocorrencia")); o != grupo.ocorrencias.end())
        if (o->second.mensagem == QLatin1String("1") || o->second.mensagem == QLatin1String("S"))
            f.ocorrencia = o->second.descricao;
    for (int i = 1; i <= 9; ++i) {
        // These columns are numbered with two digits: 3 becomes "03", giving sv_servico_03 and
        // sv_valor_03.
        const QString sufixo = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        const QString texto = q.toText(("sv_servico_" + sufixo).toLatin1().constData());
        const int valor = q.column(("sv_valor_" + sufixo).toLatin1().constData());
        // A slot with no text needs a value other than zero to count, so a slot holding just 0 is
        // not printed.
        if (!texto.trimmed().isEmpty() || (!q.isNull(valor) && q.toDouble(valor) != 0))
            f.lancamentos.push_back(
                {texto, q.isNull(valor) ? std::nullopt : std::optional(q.toDouble(valor))});
    }
    f.total = q.toDouble("sv_valor_total");
    f.barra = q.toText("sv_codigo_barras").trimmed();
    for (int i = 1; i <= 6; ++i) {
        const QDate referencia = q.toDate(QStringLiteral("sv_ref_cons_%1").arg(i).toLatin1().constData());
        if (referencia.isValid())
            f.historico.push_back({referencia, inteiro(q, QStringLiteral("sv_cons_%1").arg(i)), QString()});
    }
    // The messages come from the group and not from the row, so their number follows descricoes
    // and may be none.
    if (grupo.mensagens)
        for (const QString& m : grupo.mensagens->descricoes)
            f.mensagens << m;
    if (const auto& qa = grupo.qualidade)
        f.qualidade = QualidadeImpressa{qa->data,
                                        qa->ph,
                                        qa->cor,
                                        qa->turbidez,
                                        qa->cloro,
                                        qa->fluoreto,
                                        qa->coliformesTotais,
                                        qa->coliformesTermotolerantes};
    return f;
}

} // namespace

int LerFaturas(data::Database& db, const SelecaoEmissao& selecao,
               const std::function<void(const FaturaImpressa&)>& cada)
{
    const std::vector<Condicao> condicoes = CondicoesEmissao(Documento::Contas, selecao);
    // The order by sets the print order, by group, route, sequence and then registration, as rows
    // reach the callback in the order they are read.
    data::SqlQuery q(db, QStringLiteral("select * from report_conta where %1 "
                                        "order by rc_grupo, rc_rota, rc_sequencia, rc_matricula")
                             .arg(SqlCondicoes(condicoes)));
    return percorrer(q, condicoes, [&cada](const data::SqlQuery& linha) { cada(lerConta(linha)); });
}

// Works in two passes over the same selection: the first finds the groups and loads their data,
// the second streams the copies. Since the session is busy during the second, the callback must
// not use db for queries of its own.
int LerSegundasVias(data::Database& db, const SelecaoEmissao& selecao,
                    const std::function<void(const FaturaImpressa&)>& cada)
{
    const std::vector<Condicao> condicoes = CondicoesEmissao(Documento::SegundasVias, selecao);
    // Messages, water quality and occurrences per group, read first: while
    // the copies stream, the session runs nothing else.
    std::map<int, billing::DadosGrupo> grupos;
    {
        data::SqlQuery g(db, QStringLiteral("select distinct sv_grupo from segundas_vias where %1")
                                 .arg(SqlCondicoes(condicoes)));
        VincularCondicoes(g, condicoes);
        g.exec();
        std::vector<int> numeros;
        while (g.next())
            numeros.push_back(g.toInt(0));
        // The group numbers are copied out and the query finished first, because
        // CarregarDadosGrupo uses the same db.
        g.finish();
        for (int numero : numeros)
            grupos.emplace(numero, billing::CarregarDadosGrupo(db, numero));
    }
    // The left join keeps a second copy whose connection has no carga row; its name, address and
    // other cg_ columns are then null.
    data::SqlQuery q(
        db, QStringLiteral("select S.*, C.cg_sequencia, C.cg_nome, C.cg_endereco, C.cg_num_imovel, "
                           "C.cg_complemento, C.cg_inscricao, C.cg_numero_hd, %1, C.cg_entrega_alternativa, "
                           "C.cg_codigo_banco, C.cg_agencia "
                           "from segundas_vias S left join carga C on C.cg_grupo = S.sv_grupo "
                           "and C.cg_matricula = S.sv_matricula where %2 "
                           "order by sv_grupo, sv_rota, sv_referencia, C.cg_sequencia, sv_matricula, "
                           "sv_referencia_seg_via")
                .arg(colunasEconomia("C.cg_economia_"), SqlCondicoes(condicoes)));
    // at() relies on the first pass having loaded every group this query returns, which is why
    // both use the same conditions. A group absent from the map would throw std::out_of_range.
    return percorrer(q, condicoes, [&](const data::SqlQuery& linha) {
        cada(lerSegundaVia(linha, grupos.at(linha.toInt("sv_grupo"))));
    });
}

// Reads one row per letter with its debts laid side by side as columns, so no second query is
// needed while streaming. The inner joins leave out a debt without its route in roteiros or its
// connection in carga.
int LerCartasDebito(data::Database& db, Documento documento, const SelecaoEmissao& selecao,
                    const std::function<void(const CartaDebito&)>& cada)
{
    const std::vector<Condicao> condicoes = CondicoesEmissao(documento, selecao);
    QString itens, juncoes;
    // The single arg(i) replaces every %1 in the text: for 2 it selects I2.di_valor as valor2 and
    // joins debitos_itens I2 on di_sequencia = 2. Left joins keep letters with fewer than six
    // items, and items numbered past 6 are not read.
    for (int i = 1; i <= 6; ++i) {
        itens += QStringLiteral(", I%1.di_referencia_debito as referencia%1, I%1.di_valor as valor%1").arg(i);
        juncoes +=
            QStringLiteral(" left join debitos_itens I%1 on I%1.di_grupo = D.db_grupo "
                           "and I%1.di_matricula = D.db_matricula and I%1.di_referencia = D.db_referencia "
                           "and I%1.di_sequencia = %1")
                .arg(i);
    }
    data::SqlQuery q(
        db,
        QStringLiteral("select D.db_tipo, D.db_referencia, D.db_qtde_debitos, D.db_valor_total, "
                       "D.db_data_vencimento, D.db_codigo_barras, R.rt_data_carga, C.cg_grupo, C.cg_rota, "
                       "C.cg_sequencia, C.cg_matricula, C.cg_nome, C.cg_endereco, C.cg_num_imovel, "
                       "C.cg_complemento, C.cg_inscricao, C.cg_numero_hd, %1%2 "
                       "from debitos D join roteiros R on R.rt_grupo = D.db_grupo and R.rt_rota = D.db_rota "
                       "join carga C on C.cg_grupo = D.db_grupo and C.cg_matricula = D.db_matricula%3 "
                       "where %4 order by C.cg_grupo, C.cg_rota, C.cg_sequencia, C.cg_matricula")
            .arg(colunasEconomia("C.cg_economia_"), itens, juncoes, SqlCondicoes(condicoes)));
    return percorrer(q, condicoes, [&](const data::SqlQuery& linha) {
        CartaDebito c;
        // Only "N" makes a notification; any other type is printed as a notice.
        c.notificacao = linha.toText("db_tipo") == QLatin1String("N");
        c.tipoDocumento =
            c.notificacao ? QStringLiteral("NOTIFICAÇÃO DE DÉBITO") : QStringLiteral("AVISO DE DÉBITO");
        c.grupo = linha.toInt("cg_grupo");
        c.rota = linha.toInt("cg_rota");
        c.sequencia = linha.toInt("cg_sequencia");
        c.matricula = linha.toInt("cg_matricula");
        c.referencia = linha.toDate("db_referencia");
        c.dataCarga = linha.toDate("rt_data_carga");
        c.vencimento = linha.toDate("db_data_vencimento");
        c.nome = linha.toText("cg_nome");
        c.endereco = linha.toText("cg_endereco");
        c.numImovel = linha.toText("cg_num_imovel");
        c.complemento = linha.toText("cg_complemento");
        c.inscricao = linha.toText("cg_inscricao");
        c.numeroHd = linha.toText("cg_numero_hd");
        c.economias = economias(linha, "cg_economia_");
        // This count is taken from the debt row and not from the list below, so it can exceed the
        // six months listed at most.
        c.quantidadeDebitos = linha.toInt("db_qtde_debitos");
        c.total = linha.toDouble("db_valor_total");
        c.barra = linha.toText("db_codigo_barras").trimmed();
        // Unmatched item joins give an invalid date and are skipped. A month in March 2024 becomes
        // "Referência: 03/2024", paired with its value.
        for (int i = 1; i <= 6; ++i) {
            const QDate mes = linha.toDate(QStringLiteral("referencia%1").arg(i).toLatin1().constData());
            if (mes.isValid())
                c.debitos.emplace_back(
                    QStringLiteral("Referência: ") + mes.toString(QStringLiteral("MM/yyyy")),
                    linha.toDouble(QStringLiteral("valor%1").arg(i).toLatin1().constData()));
        }
        cada(c);
    });
}

} // namespace tarvelo::reports
