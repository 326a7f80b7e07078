/*
 * Runs the on-line load of a group: it checks the request, fills the movement database unless only
 * files are wanted, and then has an external loader build a collector file for each chosen route.
 * The database part is committed before the file part starts, so a failure among the files leaves
 * the group loaded, and the files can be asked for again with apenasArquivos. The lists of groups
 * and routes offered for choice share one status condition. Errors reach the caller as a result
 * with a message.
 */
#include "online_load.h"

#include "core/data/database.h"
#include "core/data/database_error.h"
#include "core/data/planner_statistics.h"
#include "core/data/sql_date.h"
#include "core/data/sql_query.h"
#include "core/data/transaction.h"
#include "core/lifecycle/route_lifecycle.h"
#include "core/lifecycle/status_codes.h"
#include "core/load/load_messages.h"
#include "movement_keys.h"
#include "movement_routines.h"
#include "online_folders.h"
#include "online_load_steps.h"
#include "route_lists.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tarvelo::online {

using data::OperationResult;
using data::SqlQuery;
using namespace data::RouteStatus;

namespace {

QString condicaoDoFiltro(const FiltroCargaOnLine& filtro)
{
    // usuarioEspecial counts only together with apenasArquivos; a full load takes the routes in
    // Recebido whoever asks.
    if (!filtro.apenasArquivos)
        return QStringLiteral("rt_ind_leitura = %1").arg(Recebido);
    if (filtro.usuarioEspecial)
        return QStringLiteral("rt_ind_leitura in (%1, %2, %3, %4)")
            .arg(Carregado)
            .arg(Retornado)
            .arg(Finalizado)
            .arg(Transmitido);
    return QStringLiteral("rt_ind_leitura = %1").arg(Carregado);
}

void passo(data::ProgressSink* passos, const QString& rotulo)
{
    // Advances the step already begun before it opens the next, so a begin() has to come first, as
    // in CarregarOnLine.
    if (passos) {
        passos->advance(1);
        passos->begin(1, rotulo);
    }
}

// The group into the movement database and its received routes to loaded,
// all or nothing.
void carregarMovimento(data::Database& db, const PedidoCargaOnLine& pedido, data::ProgressSink* passos)
{
    // The work is kept only if commit() at the end is reached. A DatabaseError from any step
    // leaves this function and becomes a message in CarregarOnLine.
    data::Transaction transaction(db);
    // CarregarOnLine has already refused a request without a group, so the optional holds a value
    // here.
    const int grupo = *pedido.grupo;
    // max() gives one reference for the whole group, and the steps below share it through the
    // context.
    SqlQuery referencia(db, QStringLiteral("select max(cg_referencia) from carga where cg_grupo = :g"));
    const carga::Contexto c{db, grupo,
                            data::dateFromSql(referencia.bind(QStringLiteral(":g"), grupo).scalar()),
                            pedido.usuario, pedido.estado};

    passo(passos, QStringLiteral("Desfazendo carga..."));
    // Clearing first makes the load repeatable: the rows of an earlier load are gone and the
    // counters are reset before new rows are written.
    sp_desfaz_carga_movimento(db, grupo);
    passo(passos, QStringLiteral("Carregando dados básicos..."));
    carga::CarregarDadosBasicos(c);
    passo(passos, QStringLiteral("Carregando dados dos clientes..."));
    carga::CarregarClientes(c);
    passo(passos, QStringLiteral("Carregando dados movimento..."));
    carga::CarregarMovimento(c);
    // One object spans the three document steps, so finish() comes after the last of them and
    // before the load is closed.
    carga::Documentos documentos(c);
    passo(passos, QStringLiteral("Carregando dados serviços faturados..."));
    documentos.CarregarServicosFaturados();
    passo(passos, QStringLiteral("Carregando dados avisos e notificações..."));
    documentos.CarregarAvisos();
    passo(passos, QStringLiteral("Carregando dados segundas vias..."));
    documentos.CarregarSegundasVias();
    documentos.finish();
    passo(passos, QStringLiteral("Finalizando carga..."));
    carga::FinalizarCarga(c);

    passo(passos, QStringLiteral("Atualizando os status do roteiro..."));
    // The received routes of the whole group are moved, even if the request names one route,
    // because the steps above loaded the group. The move starts from the status read under the
    // lock, not from the earlier list, and a route for which lockRoute returns nothing is skipped.
    for (int rota : RotasOnde(db, grupo, QStringLiteral("rt_ind_leitura = %1").arg(Recebido)))
        if (const auto locked = data::lockRoute(db, grupo, rota, data::RouteOperation::CargaOnLine))
            data::moveRoute(db, grupo, rota, data::RouteOperation::CargaOnLine, locked->status, Carregado);
    data::refreshStatistics(db,
                            {"movimento.ACQ_MOVIMENTO", "movimento.ACQ_MATRICULA", "movimento.ACQ_FATURA",
                             "movimento.ACQ_MATRICULA_LEITURAS", "movimento.ACQ_MOVIMENTO_TAXA"},
                            data::StatisticsRefresh::WhenGrown);
    transaction.commit();
}

// Holds what the file part needs of a route, copied from the query so that no result set stays
// open while the loader runs.
struct RotaDoArquivo {
    int grupo = 0;
    int rota = 0;
    QDate referencia;
};

// <grupo>005</grupo> and <rota>12</rota>, the collector's own note of its route.
bool escreverInformacao(const QString& pasta, const RotaDoArquivo& r)
{
    QFile arquivo(QDir(pasta).filePath(QStringLiteral("TarveloInfo.xml")));
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray texto = "<grupo>" + QByteArray::number(r.grupo).rightJustified(3, '0') +
                             "</grupo>\r\n<rota>" + QByteArray::number(r.rota) + "</rota>\r\n";
    // A short write or a failed flush counts as failure, so a full disk does not pass for a
    // complete note.
    return arquivo.write(texto) == texto.size() && arquivo.flush();
}

void apagarLogsDoLoader(const QString& pastaOnLine)
{
    QDir pasta(pastaOnLine);
    for (const QString& nome : pasta.entryList({QStringLiteral("loader*.log")}, QDir::Files))
        pasta.remove(nome);
}

} // namespace

QList<int> GruposCargaOnLine(data::Database& db, const FiltroCargaOnLine& filtro)
{
    return GruposOnde(db, condicaoDoFiltro(filtro));
}

QList<int> RotasCargaOnLine(data::Database& db, int grupo, const FiltroCargaOnLine& filtro)
{
    return RotasOnde(db, grupo, condicaoDoFiltro(filtro));
}

ResultadoCargaOnLine CarregarOnLine(data::Database& db, const PedidoCargaOnLine& pedido,
                                    data::ProgressSink* passos, data::ProgressSink* rotas)
{
    ResultadoCargaOnLine resultado;
    if (!pedido.grupo) {
        resultado.resultado = OperationResult::failure(kMsgSelecionarGrupo);
        return resultado;
    }
    if (!pedido.todasAsRotas && !pedido.rota) {
        resultado.resultado = OperationResult::failure(kMsgSelecionarRota);
        return resultado;
    }
    // Checked before any database work, so that a missing program does not leave a committed load
    // without its files.
    if (!QFileInfo(pedido.loader.programa).isFile()) {
        resultado.resultado = OperationResult::failure(kMsgLoaderAusente);
        return resultado;
    }
    const int grupo = *pedido.grupo;
    try {
        // One query answers two questions: whether the route or group exists, and how many of its
        // routes have no agent. Three routes with one lacking an agent give 3 and 1, and the
        // request is refused. Without rows the sum is null, but the count of 0 returns first.
        SqlQuery q(db, QStringLiteral("select count(*), sum(case when rt_agente is null then 1 else 0 end) "
                                      "from roteiros where rt_grupo = :g") +
                           (pedido.rota ? QStringLiteral(" and rt_rota = :r") : QString()));
        q.bind(QStringLiteral(":g"), grupo);
        if (pedido.rota)
            q.bind(QStringLiteral(":r"), *pedido.rota);
        q.exec();
        q.next();
        if (q.toInt(0) == 0) {
            resultado.resultado = OperationResult::failure(load::msgNenhumaRotaParaCarga(grupo));
            return resultado;
        }
        if (q.toInt(1) >= 1) {
            resultado.resultado = OperationResult::failure(kMsgRotasSemAgente);
            return resultado;
        }
    } catch (const data::DatabaseError&) {
        resultado.resultado = OperationResult::failure(kMsgErroBusca);
        return resultado;
    }

    // The total of 10 matches the passo() calls of a full load: nine in carregarMovimento and one
    // for the files. A request for files alone makes only the last.
    if (passos)
        passos->begin(10, QStringLiteral("Processando os dados..."));
    if (!pedido.apenasArquivos) {
        // The whole group is asked for, not just pedido.rota, because the load below works on the
        // group.
        if (RotasCargaOnLine(db, grupo, {}).isEmpty()) {
            resultado.resultado = OperationResult::failure(load::msgNenhumaRotaParaCarga(grupo));
            return resultado;
        }
        try {
            carregarMovimento(db, pedido, passos);
            // Set once the commit is done, so the caller can tell, even when a later step fails,
            // that the movement database was loaded.
            resultado.movimentoCarregado = true;
        } catch (const data::DatabaseError& e) {
            resultado.resultado = OperationResult::failure(e.text());
            return resultado;
        }
    }

    passo(passos, QStringLiteral("Gerando os arquivo de carga..."));
    std::vector<RotaDoArquivo> lista;
    try {
        // Status plays no part in this list: it holds the chosen route, or else every route of the
        // group in route order.
        SqlQuery q(
            db, QStringLiteral("select rt_grupo, rt_rota, rt_referencia from roteiros where rt_grupo = :g") +
                    (pedido.rota ? QStringLiteral(" and rt_rota = :r") : QString()) +
                    QStringLiteral(" order by rt_rota"));
        q.bind(QStringLiteral(":g"), grupo);
        if (pedido.rota)
            q.bind(QStringLiteral(":r"), *pedido.rota);
        q.exec();
        while (q.next())
            lista.push_back({q.toInt(0), q.toInt(1), q.toDate(2)});
    } catch (const data::DatabaseError&) {
        resultado.resultado = OperationResult::failure(kMsgErroArquivos);
        return resultado;
    }
    if (lista.empty()) {
        resultado.resultado = OperationResult::failure(load::msgNenhumaRotaParaCarga(grupo));
        return resultado;
    }

    const PastasOnLine pastas(pedido.pastaOnLine);
    // The group folders take the month of the first route. Each route below uses its own, and
    // mkpath there creates any parent folder still lacking.
    const RotaDoArquivo& primeira = lista.front();
    for (const QString& pasta : {pastas.retornoDoGrupo(primeira.grupo, primeira.referencia),
                                 pastas.cargaDoGrupo(primeira.grupo, primeira.referencia)})
        if (!QDir().mkpath(pasta)) {
            resultado.resultado = OperationResult::failure(load::msgErroCriarDiretorio(pasta));
            return resultado;
        }
    // Done once, before the first route, so that the logs of this run's routes are kept. A log
    // that cannot be removed stays, without an error.
    apagarLogsDoLoader(pedido.pastaOnLine);

    if (rotas)
        rotas->begin(static_cast<int>(lista.size()), QStringLiteral("Criando arquivo..."));
    for (const RotaDoArquivo& r : lista) {
        if (rotas)
            rotas->begin(static_cast<int>(lista.size()),
                         QStringLiteral("Gerando arquivo Grupo: %1 roteiro: %2").arg(r.grupo).arg(r.rota));
        const QString base = pastas.baseDaRota(r.grupo, r.rota, r.referencia);
        // The folders and the note have to be in place before the loader starts. A failure ends
        // the run, while the files of earlier routes stay and remain counted in rotasGeradas.
        if (!QDir().mkpath(pastas.retornoDaRota(r.grupo, r.rota, r.referencia)) || !QDir().mkpath(base) ||
            !escreverInformacao(base, r)) {
            resultado.resultado = OperationResult::failure(load::msgErroCriarDiretorio(base));
            return resultado;
        }
        const QString coletor = QDir(base).filePath(QStringLiteral("Tarvelo.sdf"));
        // A file from an earlier run would otherwise survive a loader that timed out and look like
        // a new one. Having no file to remove is not an error.
        QFile::remove(coletor);
        const FimLoader fim = ExecutarLoader(
            pedido.loader, ArgumentosConexao(pedido.conexao)
                               << QStringLiteral("/referencia:") + CodigoReferencia(r.referencia)
                               << QStringLiteral("/roteiro:") + QString::number(ChaveRoteiro(r.grupo, r.rota))
                               << QStringLiteral("/target:") + coletor);
        // A timeout does not stop the run, and the route still counts as generated below: five
        // routes with one timeout give rotasGeradas 5 and loaderEsgotado 1.
        if (fim == FimLoader::TempoEsgotado)
            ++resultado.loaderEsgotado;
        ++resultado.rotasGeradas;
        if (rotas)
            rotas->advance(1);
    }
    if (passos)
        passos->begin(1, kStatusTermino);
    resultado.resultado = OperationResult::success(kStatusTermino);
    return resultado;
}

OperationResult DesfazerMovimento(data::Database& db, int grupo)
{
    try {
        data::Transaction transaction(db);
        // Only the movement database is cleared; the routes keep their status in roteiros, so one
        // in Carregado stays there without its movement rows.
        sp_desfaz_carga_movimento(db, grupo);
        transaction.commit();
        return OperationResult::success();
    } catch (const data::DatabaseError& e) {
        return OperationResult::failure(e.text());
    }
}

} // namespace tarvelo::online
