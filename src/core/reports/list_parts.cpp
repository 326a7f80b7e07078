/*
 * Supplies the pieces the lists are assembled from: cell texts read out of a query row, SQL
 * fragments, the list header and the loop that feeds rows to their destination. A list hands
 * percorrer its statement and a function that turns the current row into cells; percorrer binds
 * the selection, executes and passes the rows on one at a time. Null numbers and invalid dates
 * become blank cells, so a real zero stays distinguishable from no value.
 */
#include "list_parts.h"

#include "core/data/database.h"
#include "core/data/sql_query.h"

namespace tarvelo::reports::lista {

// The extern declaration in the header gives this const external linkage; without it a
// namespace-scope const would be private to this file.
const QString kSeparador = QStringLiteral(" · ");

QString data(const data::SqlQuery& q, const char* coluna)
{
    const QDate d = q.toDate(coluna);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString mes(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("MM/yyyy")) : QString();
}

// Reads by position: "03/2024" gives month 03 from the first two characters and year 2024 from the
// fourth on, so 01/03/2024. Text that is not a number converts to 0, which QDate rejects, so
// "3/2024" (month text "3/") comes back invalid.
QDate mesDoTexto(const QString& texto)
{
    const QString t = texto.trimmed();
    return t.isEmpty() ? QDate() : QDate(t.mid(3, 4).toInt(), t.left(2).toInt(), 1);
}

std::vector<int> inteiros(data::SqlQuery& q)
{
    q.exec();
    std::vector<int> lista;
    while (q.next())
        lista.push_back(q.toInt(0));
    return lista;
}

// Dates of the same month collapse into one text: 01/03/2024 and 15/03/2024 both give "03/2024".
// The first occurrence is kept, so the statement's order survives.
QStringList meses(data::SqlQuery& q)
{
    q.exec();
    QStringList lista;
    while (q.next())
        lista << mes(q.toDate(0));
    lista.removeDuplicates();
    return lista;
}

QString inteiro(const data::SqlQuery& q, const char* coluna)
{
    const int c = q.column(coluna);
    return q.isNull(c) ? QString() : QString::number(q.toInt64(c));
}

// The code's text for the operator, from `tabelas`; a code with none shows blank.
QString juncaoDescricao(const char* alias, const char* tabela, const char* campo, const char* origem)
{
    // The arguments are pasted into the SQL text, so they must be fixed names, never user input.
    // `origem` goes in unquoted because it is a column such as C.cg_categoria. The leading space
    // lets several joins be chained directly.
    return QStringLiteral(
               " left join tabelas %1 on %1.tb_tabela = '%2' and %1.tb_campo = '%3' and %1.tb_valor = %4")
        .arg(QLatin1String(alias), QLatin1String(tabela), QLatin1String(campo), QLatin1String(origem));
}

// Matches the exact code; any other value, blank included, gives an empty text.
QString descricaoBloqueio(const QString& bloqueado)
{
    if (bloqueado == QLatin1String("S"))
        return QStringLiteral("Corte com retirada de ramal");
    if (bloqueado == QLatin1String("N"))
        return QStringLiteral("Corte sem retirada de ramal");
    if (bloqueado == QLatin1String("L"))
        return QStringLiteral("Ligação liberada");
    return {};
}

QString endereco(const data::SqlQuery& q)
{
    const QString numero = q.toText("cg_num_imovel").trimmed();
    return q.toText("cg_endereco").trimmed() + (numero.isEmpty() ? QString() : QStringLiteral(", ") + numero);
}

namespace {
// Same order as the titles in colunasEconomia: the cells from economias are matched to them by
// position only.
const char* const kEconomias[] = {"cg_economia_res", "cg_economia_soc", "cg_economia_ind",
                                  "cg_economia_com", "cg_economia_pub", "cg_economia_ea"};

} // namespace

std::vector<ColunaLista> colunasEconomia()
{
    std::vector<ColunaLista> c;
    for (const char* titulo : {"Res", "Soc", "Ind", "Com", "Púb", "EA"})
        c.push_back({QString::fromUtf8(titulo), 1, true});
    return c;
}

QStringList economias(const data::SqlQuery& q)
{
    QStringList e;
    for (const char* coluna : kEconomias)
        e << inteiro(q, coluna);
    return e;
}

// The connection, its reading and its descriptions: what the critique list and
// the field lists read, for the group's routes in range and one more condition.
QString sqlLigacoes(const QString& condicao, const QString& ordem)
{
    // `condicao` follows an "and", so it can't be empty and needs its own parentheses if it
    // contains an "or". The join to descarga is an inner one, so a connection without a reading
    // row is left out, while a missing occurrence or description only leaves blanks. For `papel`,
    // connection 500 with parent 0 or 500 is the principal; with parent 320 it is a child.
    return QStringLiteral(
               "select C.cg_rota, C.cg_sequencia, C.cg_matricula, C.cg_matricula_pai, C.cg_nome, "
               "C.cg_endereco, "
               "C.cg_num_imovel, C.cg_complemento, C.cg_numero_hd, C.cg_bloqueado, C.cg_data_bloqueio, "
               "C.cg_data_desbloqueio, C.cg_consumo_medio, C.cg_flag_troca, C.cg_referencia, "
               "C.cg_economia_res, C.cg_economia_soc, C.cg_economia_ind, C.cg_economia_com, "
               "C.cg_economia_pub, "
               "C.cg_economia_ea, TC.tb_descricao as categoria, TN.tb_descricao as natureza, "
               "TI.tb_descricao as consumidor, D.dg_leitura_real, D.dg_ocorrencia, O.oc_descricao, "
               "D.dg_data_leitura, D.dg_dias_consumo, D.dg_consumo_ajustado, D.dg_consumo_rateado, "
               "D.dg_consumo_medido, D.dg_agente, D.dg_flag_cortado, D.dg_flag_fraude, "
               "(select max(A.ag_nome) from agentes A where A.ag_grupo = C.cg_grupo "
               "and A.ag_codigo = D.dg_agente) as nome_agente, "
               "case when C.cg_matricula_pai = 0 or C.cg_matricula_pai = C.cg_matricula "
               "then 'CDC Principal' else 'CDC Filho' end as papel "
               "from carga C join descarga D on D.dg_grupo = C.cg_grupo and D.dg_rota = C.cg_rota "
               "and D.dg_matricula = C.cg_matricula "
               "left join ocorrencias O on O.oc_grupo = D.dg_grupo and O.oc_codigo = D.dg_ocorrencia "
               "and O.oc_referencia = D.dg_referencia%1%2%3 "
               "where C.cg_grupo = :g and C.cg_rota >= :r1 and C.cg_rota <= :r2 and %4 order by %5")
        .arg(juncaoDescricao("TC", "carga", "cg_categoria", "C.cg_categoria"),
             juncaoDescricao("TN", "carga", "cg_natureza_ligacao", "C.cg_natureza_ligacao"),
             juncaoDescricao("TI", "carga", "cg_ident_consumidor", "C.cg_ident_consumidor"), condicao, ordem);
}

// Runs a list's statement over the selection's group and routes, streaming.
int percorrer(data::Database& db, const QString& sql, const SelecaoLista& s,
              const std::function<void(data::SqlQuery&)>& preparar,
              const std::function<QStringList(const data::SqlQuery&)>& linha,
              const FonteLista::Destino& destino)
{
    data::SqlQuery q(db, sql);
    q.bind(QStringLiteral(":g"), s.grupo);
    // The route range is bound only when the statement names it; one that uses :r1 must use :r2 as
    // well.
    if (sql.contains(QLatin1String(":r1")))
        q.bind(QStringLiteral(":r1"), s.rotas.inicial).bind(QStringLiteral(":r2"), s.rotas.final);
    // Extra parameters have to be bound before the statement executes; an empty function means
    // there are none.
    if (preparar)
        preparar(q);
    q.streamRows().exec();
    int n = 0;
    while (q.next()) {
        destino(linha(q));
        ++n;
    }
    return n;
}

namespace {

// The group's reference month, as the lists' header shows it.
QString referenciaDoGrupo(data::Database& db, int grupo)
{
    data::SqlQuery q(db, QStringLiteral("select max(rt_referencia) from roteiros where rt_grupo = :g"));
    q.bind(QStringLiteral(":g"), grupo);
    return mes(q.scalar().toDate());
}

} // namespace

// Reads the reference month at once, when the list is built; columns and row source are left to
// the caller.
FonteLista cabecalho(data::Database& db, const QString& titulo, const SelecaoLista& s)
{
    FonteLista l;
    l.titulo = titulo;
    l.cabecalho = {{QStringLiteral("Grupo:"), QString::number(s.grupo)},
                   {QStringLiteral("Referência:"), referenciaDoGrupo(db, s.grupo)}};
    return l;
}

// The code decides: without one the cell is blank even if a name was read.
QString agente(const data::SqlQuery& q, const char* codigo, const char* nome)
{
    const QString numero = inteiro(q, codigo);
    return numero.isEmpty() ? QString() : numero + QStringLiteral(" - ") + q.toText(nome).trimmed();
}

} // namespace tarvelo::reports::lista
