/*
 * Produces the delivery list of a group's bills in two forms, a printable list and a
 * semicolon-separated text file, both from the same query and so with the same rows in the same
 * order. The printable form hands back a FonteLista whose rows are read when its linhas function
 * is called. The file form runs the query at once, builds the whole text in memory, and asks for a
 * file name after it knows there are rows to write.
 */
#include "list_parts.h"

#include "core/data/sql_query.h"

#include <QSaveFile>

namespace tarvelo::reports {

namespace {

// The delivery list's rows, shared by its print and its file.
const QString kSqlEntrega =
    QStringLiteral("select rc_grupo, rc_rota, rc_sequencia, rc_referencia, rc_nome, rc_endereco, "
                   "rc_num_imovel, rc_complemento, "
                   "rc_entrega_alternativa, rc_matricula from report_conta "
                   "where rc_grupo = :g and rc_rota >= :r1 and rc_rota <= :r2 "
                   "order by rc_grupo, rc_rota, rc_entrega_alternativa, rc_sequencia");

} // namespace

FonteLista lista::entregaConta(data::Database& db, const SelecaoLista& s)
{
    using namespace lista;
    FonteLista l = cabecalho(db, QStringLiteral("Rol de Entrega Conta"), s);
    l.colunas = {{QStringLiteral("Rota"), 1, true},  {QStringLiteral("Sequência"), 1, true},
                 {QStringLiteral("CDC"), 2, true},   {QStringLiteral("Nome"), 5},
                 {QStringLiteral("Endereço"), 5},    {QStringLiteral("Nº Imóvel"), 1},
                 {QStringLiteral("Complemento"), 2}, {QStringLiteral("Entrega Alternativa"), 5}};
    l.quebra = 0;
    // The selection is copied but the database is held by reference, so db must outlive the
    // returned list.
    l.linhas = [&db, s](const FonteLista::Destino& destino) {
        return percorrer(
            db, kSqlEntrega, s, nullptr,
            [](const data::SqlQuery& q) {
                // These eight values follow the order of l.colunas; moving one means moving both.
                return QStringList{inteiro(q, "rc_rota"),      inteiro(q, "rc_sequencia"),
                                   inteiro(q, "rc_matricula"), q.toText("rc_nome"),
                                   q.toText("rc_endereco"),    q.toText("rc_num_imovel"),
                                   q.toText("rc_complemento"), q.toText("rc_entrega_alternativa")};
            },
            destino);
    };
    return l;
}

ResultadoArquivo GerarArquivoEntrega(data::Database& db, const SelecaoLista& selecao,
                                     const std::function<QString()>& escolherArquivo)
{
    using lista::mes;
    // The text is complete before a file is opened, so a failing query can't leave a half-written
    // one.
    QByteArray texto;
    int linhas = 0;
    {
        data::SqlQuery q(db, kSqlEntrega);
        q.bind(QStringLiteral(":g"), selecao.grupo)
            .bind(QStringLiteral(":r1"), selecao.rotas.inicial)
            .bind(QStringLiteral(":r2"), selecao.rotas.final)
            .streamRows()
            .exec();
        // Latin-1: what a spreadsheet on the office's Windows reads a .txt as.
        texto = QStringLiteral("Grupo;Rota;Referencia;Sequencia;CDC;Nome;Endereço;Número;Complemento;"
                               "Entrega Alternativa\r\n")
                    .toLatin1();
        while (q.next()) {
            const QStringList campos = {q.toText("rc_grupo"),           q.toText("rc_rota"),
                                        mes(q.toDate("rc_referencia")), q.toText("rc_sequencia"),
                                        q.toText("rc_matricula"),       q.toText("rc_nome"),
                                        q.toText("rc_endereco"),        q.toText("rc_num_imovel"),
                                        q.toText("rc_complemento"),     q.toText("rc_entrega_alternativa")};
            texto += campos.join(QLatin1Char(';')).toLatin1() + "\r\n";
            ++linhas;
        }
    }
    // Counts rows instead of testing texto, which already holds the heading line. With no rows the
    // operator isn't asked for a file name.
    if (linhas == 0)
        return {false, QStringLiteral("Não existem dados a serem gerados.")};
    const QString arquivo = escolherArquivo();
    // An empty name ends without an error text, which sets this result apart from the refusals
    // that carry a message.
    if (arquivo.isEmpty())
        return {false, QString()};
    QSaveFile saida(arquivo);
    // The order matters: each step runs if the one before succeeded. QSaveFile writes to a
    // temporary file and replaces the target at commit(), so a failure before that leaves an
    // existing file of that name as it was.
    if (!saida.open(QIODevice::WriteOnly) || saida.write(texto) != texto.size() || !saida.commit())
        return {false,
                QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(arquivo, saida.errorString())};
    return {true, QStringLiteral("Arquivo: %1\ngerado com sucesso.").arg(arquivo)};
}

} // namespace tarvelo::reports
