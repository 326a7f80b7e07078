/*
 * Brings the field's results back into the office for the routes that are in the loaded state.
 * ImportarColetores handles one route after another: it finds and backs up the collector file,
 * clears the route's earlier results, runs the loader tool on the file and, when asked, calls
 * RetornarOnLine. That function moves the imported results into `descarga` and completes the route
 * in a single transaction. Clearing and return are separate transactions, so a failed return
 * leaves the imported results in place. LocalizarArquivos only reports which files are there.
 */
#include "online_return.h"

#include "core/billing/billing_engine.h"
#include "core/data/database.h"
#include "core/data/database_error.h"
#include "core/data/schema/schema_tables.h"
#include "core/data/sql_query.h"
#include "core/data/transaction.h"
#include "core/lifecycle/route_lifecycle.h"
#include "core/lifecycle/status_codes.h"
#include "core/return/return_completion.h"
#include "core/return/return_import.h"
#include "core/return/return_messages.h"
#include "core/return/return_record_store.h"
#include "movement_keys.h"
#include "movement_return.h"
#include "online_folders.h"
#include "route_lists.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tarvelo::online {

using data::OperationResult;
using data::SqlQuery;

namespace {

// One condition for both the group and the route lists, so they agree on what counts as loaded.
const QString kCarregadas = QStringLiteral("rt_ind_leitura = %1").arg(data::RouteStatus::Carregado);

QList<int> rotasCarregadas(data::Database& db, int grupo)
{
    return RotasOnde(db, grupo, kCarregadas);
}

// Pads to three digits, 7 to "007"; longer numbers are not cut.
QString tres(int numero)
{
    return QString::number(numero).rightJustified(3, QLatin1Char('0'));
}

// The route's collector file: the one named after the route, else the plain one.
QString arquivoDaRota(const PastasOnLine& pastas, int grupo, int rota, const QDate& referencia)
{
    // The plain path is returned without a check, so callers still have to test that the file
    // exists.
    const QString nomeado = pastas.arquivoColetorNomeado(grupo, rota, referencia);
    return QFileInfo::exists(nomeado) ? nomeado : pastas.arquivoColetorSimples(grupo, rota, referencia);
}

// Sets whose parent came back are apportioned again from the field's results.
void ratearConjuntos(data::Database& db, int grupo, int rota)
{
    // The route's parents first, each then found in `descarga` by its number:
    // SQLite, left to choose, carried `cg_matricula_pai > 0` over the
    // parent's own number to `descarga` and read the whole group's rows for
    // every parent (the join order and the parent's number are pinned).
    SqlQuery q(db,
               QStringLiteral("select cg_matricula_pai, cg_ident_consumidor from carga cross join descarga "
                              "where cg_grupo = :g and cg_rota = :r and cg_matricula_pai > 0 "
                              "and cg_grupo = dg_grupo and cg_matricula = dg_matricula "
                              "and cg_matricula_pai = +cg_matricula"));
    q.bind(QStringLiteral(":g"), grupo).bind(QStringLiteral(":r"), rota).exec();
    // The parents are collected before the engine starts its own work on the same database.
    std::vector<std::pair<int, int>> pais;
    while (q.next())
        pais.emplace_back(q.toInt(0), q.toInt(1));
    billing::BillingEngine engine(db);
    // A parent with identification 2 is apportioned without validation; the others only if
    // ValidarConjunto accepts them. The order of the test matters, as it spares the call for the
    // first kind.
    for (const auto& [pai, identificacao] : pais)
        if (identificacao == 2 || engine.ValidarConjunto(pai, grupo, rota))
            engine.CalcularRateio(pai, grupo, rota, false);
}

// When the results name several agents the highest number is taken. With none, max() gives null
// and the caller has to get the agent another way.
std::optional<int> agenteDosResultados(data::Database& db, int grupo, int rota)
{
    SqlQuery q(db, QStringLiteral("select max(dg_agente) from descarga where dg_grupo = :g and dg_rota = :r "
                                  "and dg_agente is not null"));
    const QVariant agente = q.bind(QStringLiteral(":g"), grupo).bind(QStringLiteral(":r"), rota).scalar();
    return agente.isNull() ? std::nullopt : std::optional<int>(agente.toInt());
}

} // namespace

QList<int> GruposRetornoOnLine(data::Database& db)
{
    return GruposOnde(db, kCarregadas);
}

QDate ReferenciaRetornoOnLine(data::Database& db, int grupo)
{
    // max() returns a row even when no route is loaded, so that case arrives as a null date and
    // not as a missing row.
    SqlQuery q(db, QStringLiteral("select max(rt_referencia) from roteiros where rt_grupo = :g "
                                  "and rt_ind_leitura = %1")
                       .arg(data::RouteStatus::Carregado));
    q.bind(QStringLiteral(":g"), grupo).exec();
    return q.next() ? q.toDate(0) : QDate();
}

OperationResult RetornarOnLine(data::Database& db, int grupo, int rota, const QDate& referencia,
                               data::Prompter* prompter)
{
    const int seqRoteiro = ChaveRoteiro(grupo, rota);
    const QString codReferencia = CodigoReferencia(referencia);
    try {
        // Each return before commit() leaves the work uncommitted, including the changes made by
        // the functions called below.
        data::Transaction transaction(db);
        // The route is locked and its state checked before anything is read, so a route no longer
        // open for return stops here. The status found is needed again by ConcluirRetorno.
        const auto locked = data::lockRoute(db, grupo, rota, data::RouteOperation::Retorno);
        if (!locked)
            return OperationResult::failure(retorno::kMsgRoteiroNaoLiberado);

        retorno::ReturnRecordStore store(db, grupo, rota);
        if (const OperationResult r = sp_retorno_movimento(db, grupo, referencia, seqRoteiro, store); !r.ok)
            return r;
        // The store has to be finished first: the apportioning and the agent search below read the
        // rows in `descarga`.
        store.finish();

        ratearConjuntos(db, grupo, rota);
        // The agent named by the results goes first; the prompter is turned to only when there is
        // none. Without an agent the return fails, since the rows of the unread connections need
        // one.
        std::optional<int> agente = agenteDosResultados(db, grupo, rota);
        if (!agente)
            agente = retorno::EscolherAgente(db, grupo, referencia, prompter);
        if (!agente)
            return OperationResult::failure(retorno::kMsgSelecioneAgente);
        retorno::CompletarSetores(db, grupo, rota);
        retorno::InserirNaoExecutados(db, grupo, rota, *agente);
        // The flags go in two steps: the last one stays false until ConcluirRetorno has succeeded,
        // and is then set just before the commit.
        AlterarIndicadores(db, seqRoteiro, codReferencia, {std::nullopt, true, true, false});

        if (const OperationResult r = retorno::ConcluirRetorno(db, grupo, rota, locked->status); !r.ok)
            return r;
        AlterarIndicadores(db, seqRoteiro, codReferencia, {std::nullopt, true, true, true});
        transaction.commit();
        return OperationResult::success();
    } catch (const data::DatabaseError& e) {
        // Only database errors become a result here; other exceptions pass on to the caller.
        return OperationResult::failure(retorno::erroRetorno(e));
    }
}

// Deletes in two passes, first by route key and then by the connections `carga` lists for the
// route. It opens no transaction, so the caller should, to keep the passes together.
void ApagarMovimentoRoteiro(data::Database& db, int grupo, int rota)
{
    const int seqRoteiro = ChaveRoteiro(grupo, rota);
    // Every result table by route: a connection found in the field has no
    // number of the route's to be found by, and would come back twice.
    for (const data::TableDefinition& tabela : data::movementTables()) {
        // The tables come from the schema, so a new TRV_ table with a seq_roteiro column is
        // cleared without a change here. The list of the second pass is kept by hand.
        if (!tabela.name.startsWith(QLatin1String("TRV_")) ||
            !tabela.columnNames().contains(QLatin1String("seq_roteiro")))
            continue;
        SqlQuery q(db, QStringLiteral("delete from %1 where seq_roteiro = :s").arg(tabela.qualifiedName()));
        q.bind(QStringLiteral(":s"), seqRoteiro).exec();
    }
    // Detail tables stand before the ones they belong to, such as TRV_FATURA_TAXA before
    // TRV_FATURA, the order that foreign keys between them would require.
    for (const char* tabela :
         {"TRV_AVISO_DEBITO", "TRV_MATRICULA_SERVICO", "TRV_MATRICULA_PENTORA", "TRV_MATRICULAS_CARGA",
          "TRV_MATRICULA_ALTERACAO", "TRV_FATURA_TAXA", "TRV_FATURA_CATEGORIA", "TRV_FATURA_SERVICO",
          "TRV_FATURA_IMPOSTO_PENTORA", "TRV_FATURA", "TRV_MOVIMENTO_TAXA", "TRV_MOVIMENTO_CATEGORIA",
          "TRV_MOVIMENTO_FOTO", "TRV_MOVIMENTO_OCORRENCIA", "TRV_MOVIMENTO"}) {
        SqlQuery q(db, QStringLiteral("delete from movimento.%1 where seq_matricula in (select cg_matricula "
                                      "from carga where cg_grupo = :g and cg_rota = :r)")
                           .arg(QLatin1String(tabela)));
        q.bind(QStringLiteral(":g"), grupo).bind(QStringLiteral(":r"), rota).exec();
    }
}

ArquivosColetor LocalizarArquivos(data::Database& db, int grupo, const QString& pastaOnLine,
                                  data::ProgressSink* passos)
{
    ArquivosColetor arquivos;
    const PastasOnLine pastas(pastaOnLine);
    const QDate referencia = ReferenciaRetornoOnLine(db, grupo);
    const QList<int> rotas = rotasCarregadas(db, grupo);
    if (passos)
        passos->begin(static_cast<int>(rotas.size()), QStringLiteral("Procurando o arquivo..."));
    for (int rota : rotas) {
        // The total is repeated unchanged; only the label with the route number is new.
        if (passos)
            passos->begin(static_cast<int>(rotas.size()),
                          QStringLiteral("Localizando roteiro: %1...").arg(rota));
        // Created before the search, so that the operator has a folder to put a missing file in.
        QDir().mkpath(pastas.retornoDaRota(grupo, rota, referencia));
        const QString arquivo = arquivoDaRota(pastas, grupo, rota, referencia);
        if (QFileInfo::exists(arquivo)) {
            arquivos.linhas << tres(rota) + QStringLiteral(" - ") + QDir::toNativeSeparators(arquivo);
            arquivos.algumLocalizado = true;
        } else {
            arquivos.linhas << tres(rota) + kMsgArquivoNaoLocalizado;
        }
        if (passos)
            passos->advance(1);
    }
    return arquivos;
}

ResultadoImportacao ImportarColetores(data::Database& db, const PedidoImportacao& pedido,
                                      data::ProgressSink* passos, data::Prompter* prompter)
{
    ResultadoImportacao resultado;
    const PastasOnLine pastas(pedido.pastaOnLine);
    const int grupo = pedido.grupo;
    const QDate referencia = ReferenciaRetornoOnLine(db, grupo);
    QList<int> rotas = rotasCarregadas(db, grupo);
    // A requested route that is not loaded leaves the list empty, and the result then has no
    // lines.
    if (pedido.rota)
        rotas = rotas.contains(*pedido.rota) ? QList<int>{*pedido.rota} : QList<int>{};
    if (passos)
        passos->begin(static_cast<int>(rotas.size()) * 4, QStringLiteral("Procurando o arquivo..."));
    // Ends one step and names the next. A route that goes all the way takes four, so three routes
    // make a total of 12.
    const auto passo = [&](const QString& rotulo) {
        if (passos) {
            passos->advance(1);
            passos->begin(static_cast<int>(rotas.size()) * 4, rotulo);
        }
    };
    for (int rota : rotas) {
        const QString pasta = pastas.retornoDaRota(grupo, rota, referencia);
        const QString arquivo =
            pedido.arquivo.isEmpty() ? arquivoDaRota(pastas, grupo, rota, referencia) : pedido.arquivo;
        QString linha = tres(rota);
        if (!QFileInfo::exists(arquivo)) {
            // Tells a missing file from a missing folder, which is not created at this point.
            linha += QDir(pasta).exists() ? kMsgArquivoNaoLocalizado
                                          : QStringLiteral(" - Pasta: %1 Não Localizada.").arg(pasta);
            resultado.linhas << linha;
            passo(QStringLiteral("Procurando o arquivo: Arquivo não localizado..."));
            continue;
        }
        linha += QStringLiteral(" - ") + QDir::toNativeSeparators(arquivo);

        passo(QStringLiteral("Fazendo backup do arquivo de retorno..."));
        const QString copia = pastas.copiaDeSeguranca(grupo, rota, referencia);
        // An existing copy is kept, so a repeated import does not replace the first backup. The
        // folder is made first because a file given by the operator may lie elsewhere and
        // QFile::copy creates no folders.
        if (!QFileInfo::exists(copia)) {
            QDir().mkpath(pasta);
            QFile::copy(arquivo, copia);
        }
        passo(QStringLiteral("Apagar dados ..."));
        try {
            // Committed before the loader starts, so the tool finds the route already cleared. If
            // clearing fails the route is skipped, and the file is not imported on top of earlier
            // results.
            data::Transaction transaction(db);
            ApagarMovimentoRoteiro(db, grupo, rota);
            transaction.commit();
        } catch (const data::DatabaseError& e) {
            resultado.falhas << e.text();
            resultado.linhas << linha + QStringLiteral(" - ") + e.text();
            continue;
        }
        passo(QStringLiteral("Impostando os dados do arquivo de retorno..."));
        // The + binds tighter than <<, so the target and its path form one argument.
        ExecutarLoader(pedido.loader, ArgumentosConexao(pedido.conexao)
                                          << QStringLiteral("/descarga")
                                          << QStringLiteral("/target:") + arquivo);
        ++resultado.importadas;
        // Tested again because the copy may have failed; without a backup the plain file stays. A
        // file named after the route is not removed.
        if (QFileInfo::exists(copia))
            QFile::remove(pastas.arquivoColetorSimples(grupo, rota, referencia));

        passo(QStringLiteral("Processando o retorno..."));
        if (pedido.processar) {
            // A failed return is noted in `falhas` and the loop goes on to the next route.
            const OperationResult r = RetornarOnLine(db, grupo, rota, referencia, prompter);
            if (r.ok)
                ++resultado.processadas;
            else
                resultado.falhas << r.message;
            linha += QStringLiteral(" - Processado.");
        } else {
            linha += QStringLiteral(" - Importado.");
        }
        resultado.linhas << linha;
    }
    return resultado;
}

} // namespace tarvelo::online
