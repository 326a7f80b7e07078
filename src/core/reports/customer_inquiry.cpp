/*
 * Finds customers by group, route, sequence, connection number or barcode, and gathers what the
 * database holds about the one chosen. BuscarCliente returns sets, each a principal connection
 * with its children. MembrosDoConjunto expands one set into its members, and DetalharCliente loads
 * one member's history, services, documents, readings and values. A barcode passes through
 * LerCodigoBarras first, and the code it yields stays in the search result so that
 * AvisoDeReferencia can compare its month with a member's. The detail lists are held whole in
 * memory, so they no longer need the database once returned.
 */
#include "customer_inquiry.h"

#include "core/app/brazilian_locale.h"
#include "core/app/installation_parameters.h"
#include "core/billing/barcode.h"
#include "core/billing/number_format.h"
#include "core/data/database.h"
#include "core/data/sql_query.h"
#include "list_parts.h"

namespace tarvelo::reports {

using lista::data;
using lista::inteiro;
using lista::mes;

namespace {

// Formats a money column, leaving the cell blank when it is null so that a missing amount is not
// shown as zero.
QString valor(const data::SqlQuery& q, const char* coluna)
{
    const int c = q.column(coluna);
    return q.isNull(c) ? QString() : billing::FormatarValor(q.toDouble(c), app::localidadeBrasileira());
}

// A list held whole (a member's details are a few rows).
FonteLista tabela(const QString& titulo, std::vector<ColunaLista> colunas, std::vector<QStringList> linhas)
{
    FonteLista l;
    l.titulo = titulo;
    l.colunas = std::move(colunas);
    // The rows move into the lambda, which owns them from then on. Calling it does not consume
    // them, so the same list can be walked more than once.
    l.linhas = [linhas = std::move(linhas)](const FonteLista::Destino& destino) {
        for (const QStringList& linha : linhas)
            destino(linha);
        return static_cast<int>(linhas.size());
    };
    return l;
}

// Label and value pairs as a two-column list.
FonteLista campos(const QString& titulo, const std::vector<std::pair<QString, QString>>& pares)
{
    std::vector<QStringList> linhas;
    for (const auto& [rotulo, texto] : pares)
        linhas.push_back({rotulo, texto});
    // With no pairs the list still has its title and both columns, only without rows.
    return tabela(titulo, {{QStringLiteral("Campo"), 2}, {QStringLiteral("Valor"), 3}}, std::move(linhas));
}

QString tipoDesconto(const data::SqlQuery& q)
{
    // The column is null when the left join found no discount for the member. That gives a blank,
    // while a discount with a code other than 1 or 2 reads "Não Aplica".
    if (q.isNull(q.column("de_tipo_desconto")))
        return {};
    switch (q.toInt("de_tipo_desconto")) {
    case 2:
        return QStringLiteral("Sobre o Total Faturado");
    case 1:
        return QStringLiteral("Sobre o Excedente");
    default:
        return QStringLiteral("Não Aplica");
    }
}

// Translates dg_flag_emitida. Any value besides these three letters gives blank text.
QString emissao(const QString& flag)
{
    if (flag == QLatin1String("S"))
        return QStringLiteral("Em campo");
    if (flag == QLatin1String("O"))
        return QStringLiteral("Pelo Tarvelo");
    if (flag == QLatin1String("N"))
        return QStringLiteral("Não Emitido");
    return {};
}

} // namespace

// Accepts either the 44-digit barcode or the 48-digit typed line and reduces both to 44 digits
// before reading fixed positions. The checks run in the order length, check digit, company, and
// the first to fail supplies the message. Positions count from 0: check digit at 3, company at 15
// to 18, connection at 22 to 27, month at 28 and 29, year at 30 to 33.
std::variant<CodigoLido, QString> LerCodigoBarras(const QString& texto, const QString& empresa)
{
    QString barra = texto.trimmed();
    // The 48 digits are four blocks of 12. Keeping the first 11 of each, from positions 0, 12, 24
    // and 36, gives 4 x 11 = 44.
    if (barra.size() == 48) // a typed line without blanks: each block loses its check digit
        barra = barra.mid(0, 11) + barra.mid(12, 11) + barra.mid(24, 11) + barra.mid(36, 11);
    if (barra.size() != 44)
        return QStringLiteral("Tamanho do código de barras inválido.");
    // The digit at position 3 is computed over the other 43, so it has to be left out of the text
    // handed to DigitoModulo10.
    if (billing::DigitoModulo10(barra.left(3) + barra.mid(4)) != barra.at(3).digitValue())
        return QStringLiteral("Código de barras inválido. Dígito verificador inconsistente.");
    // This compares text, not numbers, so empresa must have exactly four characters, with any
    // leading zeros.
    if (barra.mid(15, 4) != empresa)
        return QStringLiteral("Empresa do código de barras inválida.");
    CodigoLido lido;
    lido.barra = barra;
    // Converting to a number drops the leading zeros: "001234" becomes connection 1234.
    lido.matricula = barra.mid(22, 6).toInt();
    bool numero = false;
    // Month and year come together, so "052024" gives 1 May 2024. Month text that is not a number
    // counts as January.
    int mesDoCodigo = barra.mid(28, 2).toInt(&numero);
    if (!numero)
        mesDoCodigo = 1;
    lido.referencia = QDate(barra.mid(30, 4).toInt(), mesDoCodigo, 1);
    return lido;
}

// Builds the where clause from whichever fields are filled in and returns the matching sets by
// sequence. A barcode takes precedence over all the other fields, which are then ignored. Failed
// input and an empty result are both reported through r.mensagem.
ResultadoBusca BuscarCliente(data::Database& db, const BuscaCliente& busca)
{
    ResultadoBusca r;
    bool numero = false;
    const QString textoMatricula = busca.matricula.trimmed();
    const int matricula = textoMatricula.toInt(&numero);
    // Settled here because numero is reused for the group, route and sequence further down. Zero
    // and negative numbers count as no connection given.
    const bool comMatricula = numero && matricula > 0;
    const QString codigo = busca.codigoBarras.trimmed();
    if (busca.grupo.trimmed().isEmpty() && !comMatricula && codigo.isEmpty()) {
        r.mensagem = QStringLiteral("Selecionar o grupo e/ou informar o CDC ou o código de barras.");
        return r;
    }
    // This first condition keeps the where clause from being empty, whichever fields follow.
    QStringList condicoes{QStringLiteral("cg_matricula is not null")};
    std::vector<std::pair<QString, int>> valores;
    if (!codigo.isEmpty()) {
        // The expected company comes from the installation's parameters, so a barcode search reads
        // the database before its main query.
        const auto lido = LerCodigoBarras(codigo, app::LerParametros(db).empresa);
        if (const QString* mensagem = std::get_if<QString>(&lido)) {
            r.mensagem = *mensagem;
            return r;
        }
        // Kept in the result for the later month comparison. The month does not narrow the search;
        // only the connection number does.
        r.codigo = std::get<CodigoLido>(lido);
        condicoes << QStringLiteral("cg_matricula = :m");
        valores.emplace_back(QStringLiteral(":m"), r.codigo->matricula);
    } else {
        const int grupo = busca.grupo.trimmed().toInt(&numero);
        // Route and sequence are read only under a valid group. Each is optional by itself, so a
        // sequence works without a route.
        if (numero) {
            condicoes << QStringLiteral("cg_grupo = :g");
            valores.emplace_back(QStringLiteral(":g"), grupo);
            const int rota = busca.rota.trimmed().toInt(&numero);
            if (numero) {
                condicoes << QStringLiteral("cg_rota = :r");
                valores.emplace_back(QStringLiteral(":r"), rota);
            }
            const int sequencia = busca.sequencia.trimmed().toInt(&numero);
            // Zero is accepted as a sequence; a negative number is ignored as if the field were
            // blank.
            if (numero && sequencia >= 0) {
                condicoes << QStringLiteral("cg_sequencia = :s");
                valores.emplace_back(QStringLiteral(":s"), sequencia);
            }
        }
        // The connection number narrows the group filter when both are given, and works alone when
        // there is no group.
        if (comMatricula) {
            condicoes << QStringLiteral("cg_matricula = :m");
            valores.emplace_back(QStringLiteral(":m"), matricula);
        }
    }
    // Replaces a child's number with its parent's, so that both fall into one set. With connection
    // 500 having no parent and 501 having parent 500, both rows yield 500 and the grouping returns
    // a single set. A null parent fails the comparison and also falls to the else.
    const QString principal =
        QStringLiteral("case when cg_matricula_pai > 0 then cg_matricula_pai else cg_matricula end");
    // The filters act on rows before the grouping. Searching for child 501 therefore returns set
    // 500, with the lowest sequence among the matching rows only, not among all members of the
    // set.
    data::SqlQuery q(
        db, QStringLiteral("select cg_grupo, cg_rota, cg_referencia, %1 as matricula, "
                           "min(cg_sequencia) as sequencia from carga where %2 "
                           "group by cg_grupo, cg_rota, cg_referencia, %1 order by sequencia, matricula")
                .arg(principal, condicoes.join(QStringLiteral(" and "))));
    // valores grew together with condicoes, so each placeholder in the text has its value here and
    // no others are bound.
    for (const auto& [nome, v] : valores)
        q.bind(nome, v);
    q.exec();
    while (q.next())
        r.conjuntos.push_back({q.toInt("cg_grupo"), q.toInt("cg_rota"), q.toDate("cg_referencia"),
                               q.toInt("matricula"), q.toInt("sequencia")});
    if (r.conjuntos.empty())
        r.mensagem = QStringLiteral("Não foram encontrados os dados para o perfil selecionado.");
    return r;
}

// Lists the principal and its children, each with its registration data as label and value pairs.
// The set's matricula must be the principal's number, as BuscarCliente returns it, since children
// are found through their parent column.
std::vector<MembroConjunto> MembrosDoConjunto(data::Database& db, const ConjuntoEncontrado& conjunto)
{
    // filho is 1 only when the parent is a different connection, so one that names itself as
    // parent is still the principal. Sorting by filho first puts the principal at the top.
    // Discounts are left joined so that members without one still appear.
    data::SqlQuery q(
        db,
        QStringLiteral(
            "select C.*, TI.tb_descricao as consumidor, TC.tb_descricao as categoria, TN.tb_descricao as "
            "natureza, "
            "DE.de_percentual, DE.de_limite_inicial, DE.de_tipo_desconto, "
            "case when C.cg_matricula_pai > 0 and C.cg_matricula_pai <> C.cg_matricula then 1 else 0 end as "
            "filho "
            "from carga C%1%2%3 left join descontos DE on DE.de_grupo = C.cg_grupo "
            "and DE.de_referencia = C.cg_referencia and DE.de_codigo = C.cg_desconto "
            "where C.cg_grupo = :g and C.cg_rota = :r and (C.cg_matricula = :m or C.cg_matricula_pai = :m) "
            "order by filho, C.cg_matricula")
            .arg(lista::juncaoDescricao("TI", "carga", "cg_ident_consumidor", "C.cg_ident_consumidor"),
                 lista::juncaoDescricao("TC", "carga", "cg_categoria", "C.cg_categoria"),
                 lista::juncaoDescricao("TN", "carga", "cg_natureza_ligacao", "C.cg_natureza_ligacao")));
    q.bind(QStringLiteral(":g"), conjunto.grupo)
        .bind(QStringLiteral(":r"), conjunto.rota)
        .bind(QStringLiteral(":m"), conjunto.matricula)
        .exec();
    std::vector<MembroConjunto> membros;
    while (q.next()) {
        MembroConjunto m;
        m.matricula = q.toInt("cg_matricula");
        m.papel = q.toInt("filho") ? QStringLiteral("Filho") : QStringLiteral("Principal");
        m.referencia = q.toDate("cg_referencia");
        QStringList economias;
        // The counts are joined in the order the helper returns them, so the label
        // "Res/Soc/Ind/Com/Púb/EA" below has to follow that same order.
        for (const QString& e : lista::economias(q))
            economias << e;
        // The pairs keep this order in dados. Fields that show two values join them with " / "
        // whatever they contain, so the separator stays even when the discount percentage is
        // blank.
        m.dados = {
            {QStringLiteral("CDC"), QString::number(m.matricula)},
            {QStringLiteral("Tipo"), m.papel},
            {QStringLiteral("Nome"), q.toText("cg_nome")},
            {QStringLiteral("Endereço"), lista::endereco(q)},
            {QStringLiteral("Complemento"), q.toText("cg_complemento")},
            {QStringLiteral("Sequência"), inteiro(q, "cg_sequencia")},
            {QStringLiteral("Setor"), inteiro(q, "cg_setor")},
            {QStringLiteral("Referência"), mes(q.toDate("cg_referencia"))},
            {QStringLiteral("Vencimento"), data(q, "cg_data_vencto")},
            {QStringLiteral("Consumidor"), q.toText("consumidor")},
            {QStringLiteral("Categoria"), q.toText("categoria")},
            {QStringLiteral("Natureza"), q.toText("natureza")},
            {QStringLiteral("Economias (Res/Soc/Ind/Com/Púb/EA)"), economias.join(QStringLiteral(" / "))},
            {QStringLiteral("Hidrômetro"), q.toText("cg_numero_hd")},
            {QStringLiteral("Troca de Hidrômetro"), q.toText("cg_flag_troca")},
            {QStringLiteral("Leitura Inicial"), inteiro(q, "cg_leitura_inicial")},
            {QStringLiteral("Bloqueio"), lista::descricaoBloqueio(q.toText("cg_bloqueado"))},
            {QStringLiteral("Data Bloqueio"), data(q, "cg_data_bloqueio")},
            {QStringLiteral("Data Desbloqueio"), data(q, "cg_data_desbloqueio")},
            {QStringLiteral("Dias Bloqueio (anterior / atual)"),
             inteiro(q, "cg_dias_bloqueio_tarifa_ant") + QStringLiteral(" / ") +
                 inteiro(q, "cg_dias_bloqueio_tarifa_atual")},
            {QStringLiteral("Emite Conta"), q.toText("cg_flag_emite_conta")},
            {QStringLiteral("Calcula Conta"), q.toText("cg_flag_calcula_conta")},
            {QStringLiteral("Emite Imposto"), q.toText("cg_flag_calcula_imposto")},
            {QStringLiteral("Desconto"), inteiro(q, "cg_desconto")},
            {QStringLiteral("Percentual / Limite"),
             valor(q, "de_percentual") + QStringLiteral(" / ") + inteiro(q, "de_limite_inicial")},
            {QStringLiteral("Tipo de Desconto"), tipoDesconto(q)},
            {QStringLiteral("Registros de Fraude"), inteiro(q, "cg_qtde_registros_fraude")},
            {QStringLiteral("Ordem de Corte"), q.toText("cg_flag_cortar")},
            {QStringLiteral("Cachorro"), q.toText("cg_cachorro")},
            {QStringLiteral("Entrega Alternativa"), q.toText("cg_entrega_alternativa")},
            {QStringLiteral("Banco / Agência"),
             inteiro(q, "cg_codigo_banco") + QStringLiteral(" / ") + inteiro(q, "cg_agencia")},
            {QStringLiteral("Leitura Anterior"), inteiro(q, "cg_leitura_ant")},
            {QStringLiteral("Ocorrência Anterior"), inteiro(q, "cg_ocorrencia_ant")},
            {QStringLiteral("Data Leitura Anterior"), data(q, "cg_data_leit_ant")},
            {QStringLiteral("Média"), inteiro(q, "cg_consumo_medio")},
        };
        membros.push_back(std::move(m));
    }
    return membros;
}

// Returns the warning when the barcode is for a month other than the member's, and nothing when
// they agree or the search used no barcode. It only supplies the text: DetalharCliente does not
// make this check, so leaving the details out is up to the caller.
std::optional<QString> AvisoDeReferencia(const std::optional<CodigoLido>& codigo,
                                         const QDate& referenciaDoMembro)
{
    // The code's date is on day 1, so the member's date is moved there before comparing. A
    // reference of 15 May 2024 matches a barcode for 05/2024.
    if (!codigo || QDate(referenciaDoMembro.year(), referenciaDoMembro.month(), 1) == codigo->referencia)
        return std::nullopt;
    return QStringLiteral("A referência do código de barras é diferente da referência atual.\n"
                          "Náo serão apresentados os dados referentes a Histórico, Serviços, Documento, "
                          "Leituras e Valores.");
}

// Fills the five detail lists of one member, each from its own block of queries. Only the readings
// query filters by route; the others use just group and connection. A member with no data gets
// lists without rows, not an error.
DetalhesCliente DetalharCliente(data::Database& db, int grupo, int rota, int matricula)
{
    DetalhesCliente d;
    // Binds and runs a query. The route is bound only where the SQL has its placeholder. The test
    // looks for the text ":r" anywhere, so a new query with a name such as ":ref" would pass it
    // too and have :r bound.
    const auto bind = [&](data::SqlQuery& q) {
        q.bind(QStringLiteral(":g"), grupo).bind(QStringLiteral(":m"), matricula);
        if (q.sql().contains(QLatin1String(":r")))
            q.bind(QStringLiteral(":r"), rota);
        q.exec();
    };
    {
        // Consumption history, newest month first.
        data::SqlQuery q(
            db, QStringLiteral("select hc_referencia, hc_data_leitura, hc_consumo, hc_ocorrencia_leitura, "
                               "hc_leitura, hc_leitura_real, hc_dias_consumo from historico_consumo "
                               "where hc_grupo = :g and hc_matricula = :m order by hc_referencia desc"));
        bind(q);
        std::vector<QStringList> linhas;
        while (q.next())
            linhas.push_back({mes(q.toDate("hc_referencia")), data(q, "hc_data_leitura"),
                              inteiro(q, "hc_consumo"), q.toText("hc_ocorrencia_leitura"),
                              inteiro(q, "hc_leitura"), inteiro(q, "hc_leitura_real"),
                              inteiro(q, "hc_dias_consumo")});
        d.historico = tabela(QStringLiteral("Históricos"),
                             {{QStringLiteral("Referência")},
                              {QStringLiteral("Data Leitura")},
                              {QStringLiteral("Consumo"), 1, true},
                              {QStringLiteral("Ocorrência")},
                              {QStringLiteral("Leitura"), 1, true},
                              {QStringLiteral("Leitura Real"), 1, true},
                              {QStringLiteral("Dias"), 1, true}},
                             std::move(linhas));
    }
    {
        data::SqlQuery q(
            db, QStringLiteral("select sr_sequencia, sr_descricao, sr_valor, sr_ind_credito from servicos "
                               "where sr_grupo = :g and sr_matricula = :m order by sr_sequencia"));
        bind(q);
        std::vector<QStringList> linhas;
        double debitos = 0, creditos = 0;
        while (q.next()) {
            // Only "S" marks a credit; any other value counts as a debit.
            const bool credito = q.toText("sr_ind_credito") == QLatin1String("S");
            (credito ? creditos : debitos) += q.toDouble("sr_valor");
            linhas.push_back({inteiro(q, "sr_sequencia"), q.toText("sr_descricao"), valor(q, "sr_valor"),
                              credito ? QStringLiteral("-") : QStringLiteral("+")});
        }
        d.servicos = tabela(QStringLiteral("Serviço"),
                            {{QStringLiteral("Sequência"), 1, true},
                             {QStringLiteral("Descrição"), 4},
                             {QStringLiteral("Valor"), 2, true},
                             {QStringLiteral("D/C")}},
                            std::move(linhas));
        const QLocale br = app::localidadeBrasileira();
        // Set after the table is built because tabela fills only the title, columns and rows.
        d.servicos.fechamento =
            QStringLiteral("Total de débitos: %1   Total de créditos: %2")
                .arg(billing::FormatarValor(debitos, br), billing::FormatarValor(creditos, br));
    }
    {
        // Both kinds of document share this list: second copies first, newest month on top, then
        // debt notices. The second column holds the month for a copy and the number of debts for a
        // notice, such as "3 débito(s)".
        std::vector<QStringList> linhas;
        data::SqlQuery vias(db,
                            QStringLiteral("select sv_referencia_seg_via, sv_data_vencimento, sv_valor_total "
                                           "from segundas_vias where sv_grupo = :g and sv_matricula = :m "
                                           "order by sv_referencia_seg_via desc"));
        bind(vias);
        while (vias.next())
            linhas.push_back({QStringLiteral("2ª Via"), mes(vias.toDate("sv_referencia_seg_via")),
                              data(vias, "sv_data_vencimento"), valor(vias, "sv_valor_total")});
        data::SqlQuery debitos(
            db, QStringLiteral("select db_tipo, db_qtde_debitos, db_data_vencimento, db_valor_total "
                               "from debitos where db_grupo = :g and db_matricula = :m"));
        bind(debitos);
        while (debitos.next())
            linhas.push_back({debitos.toText("db_tipo") == QLatin1String("N") ? QStringLiteral("Notificação")
                                                                              : QStringLiteral("Aviso"),
                              inteiro(debitos, "db_qtde_debitos") + QStringLiteral(" débito(s)"),
                              data(debitos, "db_data_vencimento"), valor(debitos, "db_valor_total")});
        d.documentos = tabela(QStringLiteral("Documentos"),
                              {{QStringLiteral("Documento")},
                               {QStringLiteral("Referência / Débitos"), 2},
                               {QStringLiteral("Vencimento")},
                               {QStringLiteral("Total"), 1, true}},
                              std::move(linhas));
    }
    {
        // The occurrences are left joined, so a reading without one keeps its row. The agent's
        // name comes from a max subquery, which gives one value even if the agent has several
        // rows, where a join would repeat the reading.
        data::SqlQuery q(
            db,
            QStringLiteral("select D.*, TF.tb_descricao as forma_entrega, TL.tb_descricao as leitura_agente, "
                           "TM.tb_descricao as motivo, TS.tb_descricao as status, TV.tb_descricao as vias, "
                           "O1.oc_descricao as ocorrencia1, O2.oc_descricao as ocorrencia2, "
                           "(select max(A.ag_nome) from agentes A where A.ag_grupo = D.dg_grupo "
                           "and A.ag_codigo = D.dg_agente) as nome_agente "
                           "from descarga D%1%2%3%4%5 "
                           "left join ocorrencias O1 on O1.oc_grupo = D.dg_grupo and O1.oc_referencia = "
                           "D.dg_referencia and O1.oc_codigo = D.dg_ocorrencia "
                           "left join ocorrencias O2 on O2.oc_grupo = D.dg_grupo and O2.oc_referencia = "
                           "D.dg_referencia and O2.oc_codigo = D.dg_ocorrencia2 "
                           "where D.dg_grupo = :g and D.dg_rota = :r and D.dg_matricula = :m")
                .arg(lista::juncaoDescricao("TF", "descarga", "dg_forma_entrega", "D.dg_forma_entrega"),
                     lista::juncaoDescricao("TL", "descarga", "dg_leitura_agente", "D.dg_leitura_agente"),
                     lista::juncaoDescricao("TM", "descarga", "dg_motivo_nao_faturamento",
                                            "D.dg_motivo_nao_faturamento"),
                     lista::juncaoDescricao("TS", "descarga", "dg_status", "D.dg_status"),
                     lista::juncaoDescricao("TV", "descarga", "dg_vias", "D.dg_vias")));
        bind(q);
        // Declared outside the if so that both lists can still be built, without rows, when the
        // connection has no reading.
        std::vector<std::pair<QString, QString>> leituras, valores;
        // Only the first row is used, so the lists describe a single reading.
        if (q.next()) {
            leituras = {{QStringLiteral("Leitura Real"), inteiro(q, "dg_leitura_real")},
                        {QStringLiteral("Leitura Ajustada"), inteiro(q, "dg_leitura_ajustada")},
                        {QStringLiteral("Data Leitura"), data(q, "dg_data_leitura")},
                        {QStringLiteral("Dias de Consumo"), inteiro(q, "dg_dias_consumo")},
                        {QStringLiteral("Ocorrência"), q.toText("ocorrencia1")},
                        {QStringLiteral("Segunda Ocorrência"), q.toText("ocorrencia2")},
                        {QStringLiteral("Consumo Medido"), inteiro(q, "dg_consumo_medido")},
                        {QStringLiteral("Consumo Ajustado"), inteiro(q, "dg_consumo_ajustado")},
                        {QStringLiteral("Consumo Rateado"), inteiro(q, "dg_consumo_rateado")},
                        {QStringLiteral("Agente"), q.toText("nome_agente")},
                        {QStringLiteral("Forma de Entrega"), q.toText("forma_entrega")},
                        {QStringLiteral("Leitura do Agente"), q.toText("leitura_agente")},
                        {QStringLiteral("Motivo do Não Faturamento"), q.toText("motivo")},
                        {QStringLiteral("Situação"), q.toText("status")},
                        {QStringLiteral("Vias"), q.toText("vias")},
                        {QStringLiteral("Emissão"), emissao(q.toText("dg_flag_emitida"))}};
            const double impostos = q.toDouble("dg_valor_ir") + q.toDouble("dg_valor_csll") +
                                    q.toDouble("dg_valor_pis") + q.toDouble("dg_valor_cofins");
            // Charges less deductions. With water 50, sewer 40 and services 10, less balance 5,
            // credits 8, reduction 2 and taxes 1, the total is 100 - 16 = 84. The balance is
            // subtracted here, unlike in LinhaResumo::total(), so the two totals differ whenever
            // there is one.
            const double total = (q.toDouble("dg_valor_agua") + q.toDouble("dg_valor_esgoto") +
                                  q.toDouble("dg_valor_servico")) -
                                 (q.toDouble("dg_valor_saldo_debito") + q.toDouble("dg_valor_credito") +
                                  q.toDouble("dg_valor_devolucao") + impostos);
            const QLocale br = app::localidadeBrasileira();
            // Taxes and total are computed, not read from a column, so they go straight to
            // FormatarValor and show a figure even when the amounts above them are null and blank.
            valores = {{QStringLiteral("Água"), valor(q, "dg_valor_agua")},
                       {QStringLiteral("Esgoto"), valor(q, "dg_valor_esgoto")},
                       {QStringLiteral("Serviços"), valor(q, "dg_valor_servico")},
                       {QStringLiteral("Créditos"), valor(q, "dg_valor_credito")},
                       {QStringLiteral("Redução"), valor(q, "dg_valor_devolucao")},
                       {QStringLiteral("Saldo Devedor"), valor(q, "dg_valor_saldo_debito")},
                       {QStringLiteral("Impostos"), billing::FormatarValor(impostos, br)},
                       {QStringLiteral("Total"), billing::FormatarValor(total, br)}};
        }
        d.leituras = campos(QStringLiteral("Leituras"), leituras);
        d.valores = campos(QStringLiteral("Valores"), valores);
    }
    return d;
}

} // namespace tarvelo::reports
