/*
 * Builds two lists: the registration changes found in the field beside the values on file, and the
 * month's measurement totals by group and reading date. Each function fills in the title, header
 * and columns at once, but its statement runs only when `linhas` is called, through percorrer. The
 * database is captured by reference and must outlive the returned list; the selection and the SQL
 * text are copied into it.
 */
#include "list_parts.h"

#include "core/data/database.h"
#include "core/data/sql_query.h"

namespace tarvelo::reports::lista {

FonteLista alteracoesCadastrais(data::Database& db, const SelecaoLista& s)
{
    FonteLista l = cabecalho(db, QStringLiteral("Rol Alteração Cadastral"), s);
    // The first eight columns show what came from the field, the last four the values on file; the
    // row function below must return its cells in this same order.
    l.colunas = {{QStringLiteral("Rota"), 1, true},
                 {QStringLiteral("CDC"), 2, true},
                 {QStringLiteral("Alteração"), 4},
                 {QStringLiteral("Nome (em campo)"), 4},
                 {QStringLiteral("Medidor (em campo)"), 2},
                 {QStringLiteral("Nº Imóvel (em campo)"), 1},
                 {QStringLiteral("Complemento (em campo)"), 2},
                 {QStringLiteral("Observação (em campo)"), 3},
                 {QStringLiteral("Nome (anterior)"), 4},
                 {QStringLiteral("Medidor (anterior)"), 2},
                 {QStringLiteral("Nº Imóvel (anterior)"), 1},
                 {QStringLiteral("Complemento (anterior)"), 2}};
    l.quebra = 0;
    // The first text of each kind of change per connection: name (7), meter (1),
    // house number (2), complement (4) and remark (8).
    QString campos;
    // Turns the change rows into one column per kind. Type 7 adds ", min(case when al_tipo = 7
    // then al_descricao end) as nome_consumidor"; min skips the nulls of the other types and,
    // among several texts of one type, takes the lowest in sort order. The leading comma lets the
    // result follow al_matricula directly.
    for (const auto& [tipo, nome] : std::vector<std::pair<int, const char*>>{{7, "nome_consumidor"},
                                                                             {1, "medidor"},
                                                                             {2, "numero_imovel"},
                                                                             {4, "complemento"},
                                                                             {8, "observacao"}})
        campos += QStringLiteral(", min(case when al_tipo = %1 then al_descricao end) as %2")
                      .arg(tipo)
                      .arg(QLatin1String(nome));
    // Grouping happens before the join, so the changes are already one row per connection of a
    // route. The left join keeps connections that have no row in carga, such as new inclusions,
    // with the values on file empty.
    const QString sql =
        QStringLiteral("select X.*, C.cg_nome, C.cg_numero_hd, C.cg_num_imovel, C.cg_complemento from ("
                       "select al_grupo, al_rota, al_matricula%1 from descarga_alteracoes "
                       "where al_grupo = :g and al_rota >= :r1 and al_rota <= :r2 "
                       "group by al_grupo, al_rota, al_matricula) X "
                       "left join carga C on C.cg_grupo = X.al_grupo and C.cg_matricula = X.al_matricula "
                       "order by X.al_rota, X.al_matricula")
            .arg(campos);
    l.linhas = [&db, s, sql](const FonteLista::Destino& destino) {
        return percorrer(
            db, sql, s, nullptr,
            [](const data::SqlQuery& q) {
                // The sign tells the two kinds of row apart: -15 is shown as an inclusion, 15 as a
                // change to an existing connection.
                const int matricula = q.toInt("al_matricula");
                bool numero = false;
                // The whole text must be a number: "0120" becomes 120, while "12A" or an empty
                // text leaves the cell blank.
                const int imovel = q.toText("numero_imovel").trimmed().toInt(&numero);
                // Field texts are cut to fixed lengths, 35 characters for the name for instance;
                // the values on file go out whole.
                return QStringList{inteiro(q, "al_rota"),
                                   QString::number(matricula),
                                   matricula < 0 ? QStringLiteral("INCLUSÃO DE REGISTRO")
                                                 : QStringLiteral("ALTERAÇÃO CADASTRAL"),
                                   q.toText("nome_consumidor").left(35),
                                   q.toText("medidor").left(11),
                                   numero ? QString::number(imovel) : QString(),
                                   q.toText("complemento").left(10),
                                   q.toText("observacao").left(30),
                                   q.toText("cg_nome"),
                                   q.toText("cg_numero_hd"),
                                   q.toText("cg_num_imovel"),
                                   q.toText("cg_complemento")};
            },
            destino);
    };
    return l;
}

// Covers all groups of one month, so the header carries the selection's reference instead of the
// group header from cabecalho.
FonteLista medicao(data::Database& db, const SelecaoLista& s)
{
    FonteLista l;
    l.titulo = QStringLiteral("Medição");
    l.cabecalho = {{QStringLiteral("Referência:"), mes(s.referencia)}};
    l.colunas = {{QStringLiteral("Grupo"), 1, true},
                 {QStringLiteral("Data Leitura"), 2},
                 {QStringLiteral("Ligações"), 1, true},
                 {QStringLiteral("Leituras realizadas"), 1, true},
                 {QStringLiteral("Retidas para Análise/Crítica"), 2, true},
                 {QStringLiteral("Emitidas em campo"), 1, true},
                 {QStringLiteral("Emitidas 2 ou mais vezes"), 1, true},
                 {QStringLiteral("Segunda Vias"), 1, true},
                 {QStringLiteral("Notificações"), 1, true},
                 {QStringLiteral("Não Emitidas"), 1, true},
                 {QStringLiteral("Alterações"), 1, true},
                 {QStringLiteral("Inclusões"), 1, true}};
    // Drives both the select and the cells, so its order must match the columns from "Ligações"
    // on. Being static, it can be read inside the row function without a capture.
    static const char* const somas[] = {
        "md_ligacoes",         "md_leitura_campo",    "md_analise",
        "md_emitidas",         "md_emitidas_2_vezes", "md_emitidas_2_vias",
        "md_emitidas_aviso",   "md_nao_emitidas",     "md_alteracoes_cadastro",
        "md_inclusao_cadastro"};
    // A sum keeps its column's own name as alias, which is how the row function finds it again.
    // When all the values summed are null the sum is null too, and inteiro shows a blank.
    QStringList colunas;
    for (const char* c : somas)
        colunas << QStringLiteral("sum(%1) as %1").arg(QLatin1String(c));
    const QString sql =
        QStringLiteral("select md_grupo, md_data_leitura, %1 from medicao where md_referencia = %2 "
                       "group by md_grupo, md_referencia, md_data_leitura "
                       "order by md_grupo, md_data_leitura")
            .arg(colunas.join(QStringLiteral(", ")), db.dialect().timestampParameter(QStringLiteral(":ref")));
    l.linhas = [&db, s, sql](const FonteLista::Destino& destino) {
        // The reference here is to the copy of the selection held by the list's own function,
        // which stays alive while percorrer runs.
        const auto preparar = [&s](data::SqlQuery& q) { q.bind(QStringLiteral(":ref"), s.referencia); };
        return percorrer(
            db, sql, s, preparar,
            [](const data::SqlQuery& q) {
                QStringList r = {inteiro(q, "md_grupo"), data(q, "md_data_leitura")};
                for (const char* c : somas)
                    r << inteiro(q, c);
                return r;
            },
            destino);
    };
    return l;
}

} // namespace tarvelo::reports::lista
