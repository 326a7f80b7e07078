#include "return_folder.h"

#include "core/app/messages.h"
#include "core/app/path_resolver.h"
#include "core/billing/group_data.h"
#include "core/data/database.h"
#include "core/data/database_error.h"
#include "core/data/generic_plans.h"
#include "core/data/sliced_transaction.h"
#include "core/data/sql_query.h"
#include "core/data/transaction.h"
#include "core/lifecycle/route_lifecycle.h"
#include "core/lifecycle/route_statement.h"
#include "core/lifecycle/status_codes.h"
#include "core/load/collector_file_names.h"
#include "core/online/movement_flags.h"
#include "core/online/movement_keys.h"
#include "return_fields.h"
#include "return_import.h"
#include "return_messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace tarvelo::retorno {

using data::OperationResult;

namespace {

// The routes at the operation's status, in the order they are processed.
std::vector<RouteReturn> routes(data::Database& db, data::RouteOperation operation)
{
    data::SqlQuery q(db, QStringLiteral("select rt_grupo, rt_rota, rt_referencia from roteiros "
                                        "where %1 order by rt_referencia, rt_grupo, rt_rota")
                             .arg(data::statusCondition(operation)));
    q.exec();
    std::vector<RouteReturn> list;
    while (q.next())
        list.push_back({q.toInt(0), q.toInt(1), q.toDate(2), {}});
    return list;
}

// The route with its return file's path as the folder spells the name.
RouteReturn withFile(RouteReturn route, const QString& pasta)
{
    route.arquivo =
        QDir(pasta).filePath(app::matchEntry(pasta, load::NomeArquivoRetorno(route.grupo, route.rota)));
    return route;
}

// The first route waiting for its return, among those the options name,
// whose file is in the folder and was not tried before. Each file is looked
// for only as far as the first one found, not for every route at each turn.
std::optional<RouteReturn> nextPending(data::Database& db, const ReturnFolderOptions& options,
                                       const QSet<QString>& taken)
{
    for (const RouteReturn& waiting : routes(db, data::RouteOperation::Retorno)) {
        if ((options.grupo && waiting.grupo != *options.grupo) ||
            (options.rota && waiting.rota != *options.rota))
            continue;
        RouteReturn route = withFile(waiting, options.pastaRetorno);
        if (!taken.contains(route.arquivo) && QFileInfo(route.arquivo).isFile())
            return route;
    }
    return std::nullopt;
}

// The backup of a processed file: the folder of its reference.
QString backupOf(const QString& pastaRetorno, const QString& arquivo, const QString& referencia)
{
    return QDir(pastaRetorno)
        .filePath(QStringLiteral("Backup/%1/%2").arg(referencia, QFileInfo(arquivo).fileName()));
}

// Moves a processed file into the backup folder of its reference; every
// trouble is told to the operator and the processing goes on.
void backup(const QString& pastaRetorno, const QString& arquivo, const QString& referencia,
            data::Prompter& prompter)
{
    const QString nome = QFileInfo(arquivo).fileName();
    // The reference becomes a folder name: only a real "yyyyMM" may, so a
    // file can never be moved out of the backup tree.
    if (!parseReferenceMonth(referencia.toLatin1())) {
        prompter.error(
            QStringLiteral("Referência \"%1\" do arquivo %2 inválida.\rArquivo %2 não terá Backup.")
                .arg(referencia, nome));
        return;
    }
    const QString pastaBackup = QDir(pastaRetorno).filePath(QStringLiteral("Backup"));
    if (!QDir().mkpath(pastaBackup)) {
        prompter.error(
            QStringLiteral("Erro ao Criar Diretório %1\rArquivo %2 não terá Backup.").arg(pastaBackup, nome));
        return;
    }
    const QString pastaReferencia = QDir(pastaBackup).filePath(referencia);
    if (!QDir().mkpath(pastaReferencia)) {
        prompter.error(
            QStringLiteral("Erro ao Criar Diretório de referência dentro da pasta %1\rArquivo %2 não terá "
                           "Backup.")
                .arg(pastaBackup, nome));
        return;
    }
    const QString destino = QDir(pastaReferencia).filePath(nome);
    QFile::remove(destino);
    if (!QFile::copy(arquivo, destino)) {
        prompter.error(QStringLiteral("Erro ao Mover Arquivo.\rArquivo %1 não terá Backup.").arg(nome));
        return;
    }
    if (!QFile::remove(arquivo))
        prompter.error(QStringLiteral("Erro ao Excluir Arquivo.\rArquivo %1 Deverá Ser Excluido Manualmente.")
                           .arg(nome));
}

} // namespace

std::vector<RouteReturn> RotasAguardandoRetorno(data::Database& db, const QString& pastaRetorno)
{
    std::vector<RouteReturn> list = routes(db, data::RouteOperation::Retorno);
    for (RouteReturn& route : list)
        route = withFile(std::move(route), pastaRetorno);
    return list;
}

std::vector<RouteReturn> RotasRetornadas(data::Database& db)
{
    return routes(db, data::RouteOperation::DesfazRetorno);
}

std::vector<RouteReturn> ArquivosPendentes(data::Database& db, const QString& pastaRetorno)
{
    std::vector<RouteReturn> pending;
    for (const RouteReturn& route : RotasAguardandoRetorno(db, pastaRetorno))
        if (QFileInfo(route.arquivo).isFile())
            pending.push_back(route);
    return pending;
}

QString linhaDoRoteiro(const RouteReturn& route)
{
    return QStringLiteral("Grupo ") + QString::number(route.grupo).rightJustified(2, QLatin1Char('0'), true) +
           QStringLiteral("   -   Rota ") +
           QString::number(route.rota).rightJustified(3, QLatin1Char('0'), true) + QStringLiteral("   -   ") +
           route.referencia.toString(QStringLiteral("MM/yyyy"));
}

OperationResult DesfazerRetorno(data::Database& db, int grupo, int rota)
{
    try {
        data::Transaction transaction(db);
        const auto locked = data::lockRoute(db, grupo, rota, data::RouteOperation::DesfazRetorno);
        if (!locked)
            return OperationResult::failure(kMsgRetornoNaoLiberadoDesfazer);
        for (const char* sql : {"delete from descarga where dg_grupo = :g and dg_rota = :r",
                                "delete from report_conta where rc_grupo = :g and rc_rota = :r",
                                "delete from medicao where md_grupo = :g and md_rota = :r",
                                "delete from descarga_seg_vias where ds_grupo = :g and ds_rota = :r",
                                "delete from descarga_alteracoes where al_grupo = :g and al_rota = :r"})
            data::runOnRoute(db, QString::fromLatin1(sql), grupo, rota);
        // The on-line return offers the route again.
        online::AlterarIndicadores(db, online::ChaveRoteiro(grupo, rota),
                                   online::CodigoReferencia(locked->referencia),
                                   {std::nullopt, true, false, false});
        data::moveRoute(db, grupo, rota, data::RouteOperation::DesfazRetorno, locked->status,
                        data::RouteStatus::Carregado, QStringLiteral("rt_data_descarga = null"));
        transaction.commit();
        return OperationResult::success();
    } catch (const data::DatabaseError& e) {
        return OperationResult::failure(app::unexpectedError(kOndeDesfazRetorno, e));
    }
}

ReturnFolderResult ProcessarRetornos(data::Database& db, const ReturnFolderOptions& options,
                                     data::Prompter& prompter, data::ProgressSink* progress)
{
    ReturnFolderResult result;
    if (!QDir().mkpath(options.pastaRetorno)) {
        prompter.error(QStringLiteral("Erro ao Criar Diretório %1\rNão é possível prosseguir com o Retorno.")
                           .arg(options.pastaRetorno));
        result.ok = false;
        return result;
    }
    // The file of an imported route moves only once its route is
    // committed, so a run cut short leaves it in the folder to try again.
    const auto arquivar = [&](const QString& arquivo, const QString& referencia) {
        if (parseReferenceMonth(referencia.toLatin1()))
            result.backups << arquivo + QStringLiteral(" -> ") +
                                  backupOf(options.pastaRetorno, arquivo, referencia);
        if (options.moverArquivos)
            backup(options.pastaRetorno, arquivo, referencia, prompter);
    };
    const data::GenericPlans planos(db);
    // The group data the routes share is read once for the run.
    const auto dadosFaturamento = std::make_shared<billing::DadosFaturamento>(db);
    data::SlicedTransaction transacao(db, data::SlicedTransaction::kRouteBatchSlice);
    std::vector<std::pair<RouteReturn, QString>> naFatia; // imported, uncommitted, with their references
    const auto fatiaGravada = [&] {
        for (const auto& [rota, referencia] : naFatia) {
            ++result.importados;
            result.rotas.push_back(rota);
            arquivar(rota.arquivo, referencia);
        }
        naFatia.clear();
    };
    QSet<QString> taken;
    try {
        for (;;) {
            const std::optional<RouteReturn> next = nextPending(db, options, taken);
            if (!next)
                break;
            taken.insert(next->arquivo);

            transacao.beginUnit();
            const ReturnImportResult imported =
                ImportarRetorno(db, {next->grupo, next->rota, next->arquivo, options.usuarioEspecial},
                                progress, &prompter, dadosFaturamento);
            if (imported.resultado.ok) {
                naFatia.emplace_back(*next, imported.referencia);
                if (transacao.endUnit())
                    fatiaGravada();
            } else {
                // The routes before it stay returned, committed before a
                // message box can keep other workstations waiting.
                transacao.commit();
                fatiaGravada();
                if (imported.falha != ReturnFailure::Reference) {
                    // The import stored nothing, so there is nothing to undo; the file stays.
                    prompter.error(QStringLiteral("Arquivo %1 (%2):\r")
                                       .arg(QFileInfo(next->arquivo).fileName(), linhaDoRoteiro(*next)) +
                                   imported.resultado.message);
                    prompter.error(kMsgTentarRetorno);
                    result.ok = false;
                    if (options.aposCadaArquivo)
                        options.aposCadaArquivo();
                    return result;
                }
                prompter.error(kMsgReferenciaAnterior);
                arquivar(next->arquivo, imported.referencia);
            }
            if (options.aposCadaArquivo)
                options.aposCadaArquivo();
        }
        transacao.commit();
        fatiaGravada();
    } catch (const data::DatabaseError& e) {
        prompter.error(erroRetorno(e));
        result.ok = false;
    }
    return result;
}

QString resumoRetorno(const ReturnFolderResult& result)
{
    QStringList linhas{
        QStringLiteral("Retorno concluído: %1 roteiro(s) retornado(s).").arg(result.importados)};
    for (const RouteReturn& route : result.rotas)
        linhas << linhaDoRoteiro(route);
    return linhas.join(QLatin1Char('\r'));
}

} // namespace tarvelo::retorno
