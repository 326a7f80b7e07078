/*
 * Builds the SQL texts that feed the load file; nothing is run here. The caller binds :grupo and,
 * where present, :rota, and the record builders find their values by column name, so a renamed
 * alias breaks the builder that reads it. Two helpers turn numbered detail rows into numbered
 * columns, which keeps a connection or a debt notice on a single row. Statements that are read
 * side by side share one connection order and have to keep it.
 */
#include "load_queries.h"

#include <QStringList>

namespace tarvelo::load::LoadQueries {

namespace {

// Connections in route order; a missing sequence sorts first on both backends.
const QString kConnectionOrder =
    QStringLiteral("case when c.cg_sequencia is null then 0 else 1 end, c.cg_sequencia, c.cg_matricula");

// `count` left joins of `table` on the connection and an entry number,
// aliased `<alias>1` ... `<alias>n`.
QString numberedJoins(const QString& table, const QString& alias, const QString& onConnection,
                      const QString& sequenceColumn, int count)
{
    // For historico_consumo, alias h and i = 2 this gives "left join historico_consumo h2 on
    // h2.hc_grupo = c.cg_grupo and h2.hc_matricula = c.cg_matricula and h2.hc_sequencia = 2". The
    // arg calls depend on their order: each fills the lowest markers left, so i goes into every
    // %3.
    QString joins;
    // The $ in onConnection stands for the numbered alias. A missing entry leaves nulls, while two
    // rows with the same entry number would double the main row.
    for (int i = 1; i <= count; ++i)
        joins += QStringLiteral(" left join %1 %2%3 on %4 and %2%3.%5 = %3")
                     .arg(table, alias)
                     .arg(i)
                     .arg(QString(onConnection).replace(QStringLiteral("$"), alias + QString::number(i)),
                          sequenceColumn);
    return joins;
}

// "<alias>1.col as name_1, ..." for each column.
QString numberedColumns(const QString& alias, const QStringList& columnsAndNames, int count)
{
    // The list holds pairs, a column and then its output name; a last item without a partner is
    // ignored. With alias h, the pair hc_ref_historico and hc_ref gives "h3.hc_ref_historico as
    // hc_ref_3" for entry 3.
    QStringList list;
    for (int i = 1; i <= count; ++i)
        for (int k = 0; k + 1 < columnsAndNames.size(); k += 2)
            list << QStringLiteral("%1%2.%3 as %4_%2")
                        .arg(alias)
                        .arg(i)
                        .arg(columnsAndNames[k], columnsAndNames[k + 1]);
    return list.join(QStringLiteral(", "));
}

} // namespace

// The connections are counted in a subselect, so a route without any still returns its row, with
// 0.
QString cabecalho()
{
    return QStringLiteral(R"(
select r.rt_grupo, r.rt_referencia, r.rt_rota, r.rt_data_recepcao, r.rt_leitura_prev, r.rt_data_prox_leitura,
       (select count(*) from carga c where c.cg_grupo = r.rt_grupo and c.cg_rota = r.rt_rota) as ligacoes
from roteiros r
where r.rt_grupo = :grupo and r.rt_rota = :rota)");
}

// The ranking starts anew for each reference: of the start dates January, March and May, March and
// May remain. The distinct has to come before row_number, or the tiers of the latest date alone
// would use up both ranks. Taking max of the description keeps the subselect to one value.
QString tarifas()
{
    // The tables of the two latest start dates of the group's reference.
    // The dates are ranked once, not again for every row of the tables.
    return QStringLiteral(R"(
select t.tr_data_inicial, t.tr_categoria, t.tr_sequencia, t.tr_agua, t.tr_esgoto, t.tr_faixa_final,
       (select max(tb.tb_descricao) from tabelas tb
        where tb.tb_tabela = 'carga' and tb.tb_campo = 'cg_categorias' and tb.tb_valor = t.tr_categoria) as descricao
from tarifas t
join (select tr_referencia, tr_data_inicial,
             row_number() over (partition by tr_referencia order by tr_data_inicial desc) as recencia
      from (select distinct tr_referencia, tr_data_inicial from tarifas where tr_grupo = :grupo) datas) d
  on d.tr_referencia = t.tr_referencia and d.tr_data_inicial = t.tr_data_inicial and d.recencia <= 2
where t.tr_grupo = :grupo
order by t.tr_data_inicial desc, t.tr_categoria, t.tr_sequencia)");
}

// The distinct applies to the pair, so a street code stored with two different addresses gives two
// rows.
QString logradouros()
{
    return QStringLiteral("select distinct cg_cod_logradouro, cg_endereco from carga "
                          "where cg_grupo = :grupo and cg_rota = :rota");
}

QString agentes()
{
    return QStringLiteral("select ag_codigo, ag_senha from agentes where ag_grupo = :grupo");
}

// Rows with the latest start date of the group, equal sets of rates merged into one. A group
// without taxes gives no row, because max is then null and equals nothing.
QString impostos()
{
    return QStringLiteral(R"(
select distinct ip_ir, ip_csll, ip_pis, ip_cofins from impostos
where ip_grupo = :grupo and ip_data_inicial = (select max(x.ip_data_inicial) from impostos x where x.ip_grupo = :grupo))");
}

// Follows the pattern of impostos: two analyses of the latest day come out as two rows if a figure
// differs.
QString qualidade()
{
    return QStringLiteral(R"(
select distinct qa_data, qa_turbidez, qa_cor, qa_cloro, qa_fluoreto, qa_ph, qa_coliformes_totais,
       qa_coliformes_termotolerantes
from qualidades_agua
where qa_grupo = :grupo and qa_data = (select max(x.qa_data) from qualidades_agua x where x.qa_grupo = :grupo))");
}

// filhos counts the rows that name this connection as parent, itself excluded; tamanho_conjunto
// counts the set's rows with cg_virtual 'N'. If 100 names itself as parent and has the children
// 101 and 102, with 102 virtual, filhos is 2 for 100 and 0 for the children, while
// tamanho_conjunto is 2 for all three. A connection without a parent counts just its own row, if
// that is not virtual.
QString ligacoes()
{
    // Children and members of each set are counted once per route, not per connection.
    return QStringLiteral(R"(
select c.*, d.de_limite_inicial, d.de_tipo_desconto, d.de_percentual, %1,
       coalesce(k.filhos, 0) as filhos,
       case when coalesce(c.cg_matricula_pai, 0) = 0
            then (select count(*) from carga s where s.cg_grupo = c.cg_grupo and s.cg_rota = c.cg_rota
                  and s.cg_matricula = c.cg_matricula and s.cg_virtual = 'N')
            else coalesce(m.membros, 0)
       end as tamanho_conjunto
from carga c
left join descontos d on d.de_grupo = c.cg_grupo and d.de_codigo = c.cg_desconto
left join (select f.cg_matricula_pai as pai, count(*) as filhos from carga f
           where f.cg_grupo = :grupo and f.cg_rota = :rota and f.cg_matricula <> f.cg_matricula_pai
           group by f.cg_matricula_pai) k on k.pai = c.cg_matricula
left join (select s.cg_matricula_pai as pai, count(*) as membros from carga s
           where s.cg_grupo = :grupo and s.cg_rota = :rota and s.cg_virtual = 'N'
           group by s.cg_matricula_pai) m on m.pai = c.cg_matricula_pai
%2
where c.cg_grupo = :grupo and c.cg_rota = :rota
order by %3)")
        .arg(numberedColumns(QStringLiteral("h"),
                             {QStringLiteral("hc_sequencia"), QStringLiteral("hc_entrada"),
                              QStringLiteral("hc_ref_historico"), QStringLiteral("hc_ref"),
                              QStringLiteral("hc_consumo"), QStringLiteral("hc_consumo"),
                              QStringLiteral("hc_ocorrencia_leitura"), QStringLiteral("hc_ocorrencia")},
                             6),
             numberedJoins(QStringLiteral("historico_consumo"), QStringLiteral("h"),
                           QStringLiteral("$.hc_grupo = c.cg_grupo and $.hc_matricula = c.cg_matricula"),
                           QStringLiteral("hc_sequencia"), 6),
             kConnectionOrder);
}

// An empty slot gives no row: services 1 and 3 come as two rows, and sr_sequencia tells the slot.
// The exists test has no limit on the sequence, so a connection whose services all lie outside 1
// to 10 still gives one row, with null service columns.
QString servicos()
{
    return QStringLiteral(R"(
select c.cg_matricula, s.sr_sequencia, s.sr_descricao, s.sr_valor, s.sr_ind_credito
from carga c
left join servicos s on s.sr_grupo = c.cg_grupo and s.sr_matricula = c.cg_matricula
                    and s.sr_sequencia between 1 and 10
where c.cg_grupo = :grupo and c.cg_rota = :rota
  and exists (select 1 from servicos x
              where x.sr_grupo = c.cg_grupo and x.sr_rota = c.cg_rota and x.sr_matricula = c.cg_matricula)
order by %1, s.sr_sequencia)")
        .arg(kConnectionOrder);
}

// The inner join drops a second copy that has no connection in the route. The copies of one
// connection follow each other from the earliest reference on.
QString segundasVias()
{
    return QStringLiteral(R"(
select c.cg_matricula, c.cg_numero_hd, v.*
from segundas_vias v
join carga c on c.cg_grupo = v.sv_grupo and c.cg_rota = v.sv_rota and c.cg_matricula = v.sv_matricula
where v.sv_grupo = :grupo and v.sv_rota = :rota
order by %1, v.sv_referencia_seg_via)")
        .arg(kConnectionOrder);
}

// Up to six items of a debt become di_referencia_1 to di_referencia_6 and di_valor_1 to
// di_valor_6, the names RegistroDebito reads; an item that does not exist leaves nulls.
QString debitos()
{
    return QStringLiteral(R"(
select c.cg_matricula, b.db_matricula, b.db_tipo, b.db_qtde_debitos, b.db_valor_total, b.db_data_vencimento,
       b.db_codigo_barras, %1
from debitos b
join carga c on c.cg_grupo = b.db_grupo and c.cg_rota = b.db_rota and c.cg_matricula = b.db_matricula
%2
where b.db_grupo = :grupo and b.db_rota = :rota
order by %3, b.db_data_vencimento, b.db_tipo)")
        .arg(numberedColumns(QStringLiteral("i"),
                             {QStringLiteral("di_referencia_debito"), QStringLiteral("di_referencia"),
                              QStringLiteral("di_valor"), QStringLiteral("di_valor")},
                             6),
             numberedJoins(QStringLiteral("debitos_itens"), QStringLiteral("i"),
                           QStringLiteral("$.di_grupo = b.db_grupo and $.di_matricula = b.db_matricula"),
                           QStringLiteral("di_sequencia"), 6),
             kConnectionOrder);
}

QString ocorrencias()
{
    return QStringLiteral(
        "select oc_codigo, oc_descricao, oc_acesso, oc_calculo, oc_mensagem from ocorrencias "
        "where oc_grupo = :grupo");
}

// Among the messages of the latest start date, the one with the lowest reference is taken. A group
// without messages gives no row.
QString mensagens()
{
    return QStringLiteral(R"(
select m.mg_descricao1, m.mg_descricao2, m.mg_descricao3
from mensagens m
where m.mg_grupo = :grupo
  and m.mg_data_inicial = (select max(x.mg_data_inicial) from mensagens x where x.mg_grupo = :grupo)
order by m.mg_referencia
limit 1)");
}

} // namespace tarvelo::load::LoadQueries
