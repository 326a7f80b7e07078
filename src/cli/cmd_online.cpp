/*
 * Handles on-line collection from the command line: sending routes out, bringing collector files
 * back, showing what was sent and returned, and showing or setting a route's four flags. The load
 * and return commands need an installed loader and stop if none is given back. A return has two
 * stages, importing files and then, with --process, taking the obtained routes into the office.
 * The movement listing reads through a database of its own, opened from the session's settings,
 * while the flag command works on the session's database. In these commands the arguments are
 * checked before the session is opened.
 */
#include "commands.h"

#include "cli_loader.h"
#include "cli_prompter.h"
#include "core/app/startup_folders.h"
#include "core/data/database_error.h"
#include "core/online/loader_tool.h"
#include "core/online/movement_flags.h"
#include "core/online/movement_inquiry.h"
#include "core/online/movement_keys.h"
#include "core/online/online_load.h"
#include "core/online/online_return.h"

namespace tarvelo::cli {

namespace {

// Prints the rows without a heading, one line each, with the fields separated by tabs.
void printColumns(QTextStream& out, const online::TabelaMovimento& tabela, const QStringList& colunas)
{
    for (int linha = 0; linha < tabela.linhas.size(); ++linha) {
        QStringList campos;
        // Columns are found by name for each cell, so the output follows the order of colunas and
        // does not depend on the order in which the query delivered them.
        for (const QString& coluna : colunas)
            campos << tabela.texto(linha, tabela.coluna(coluna));
        out << campos.join(QLatin1Char('\t')) << '\n';
    }
}

// "S" or "N" of a flag option; nothing when absent, false after a usage error.
bool readFlag(const CliContext& context, const QCommandLineParser& parser, const QString& name,
              std::optional<bool>& flag)
{
    if (!parser.isSet(name))
        return true;
    // Lower case is accepted too: "s" counts as "S".
    const QString value = parser.value(name).toUpper();
    if (value != QLatin1String("S") && value != QLatin1String("N")) {
        context.usage(QStringLiteral("movement-flags: --%1 takes S or N").arg(name));
        return false;
    }
    // The optional now holds a value even for "N". Callers can thus tell "set to false" from "not
    // mentioned", where it stays empty.
    flag = value == QLatin1String("S");
    return true;
}

} // namespace

int runOnlineLoad(CliContext& context)
{
    QCommandLineParser parser;
    parser.addOptions({{QStringLiteral("route"), QStringLiteral("one route only"), QStringLiteral("R")},
                       {QStringLiteral("local-only"), QStringLiteral("only the files on this machine")}});
    if (!context.parse(parser, QStringLiteral("online-load")))
        return kExitUsage;
    const std::optional<int> group = groupArgument(context, parser, QStringLiteral("online-load"));
    if (!group)
        return kExitUsage;
    int route = 0;
    if (!readIntOption(context, parser, QStringLiteral("route"), route))
        return kExitUsage;

    auto session = context.openSession();
    if (!session)
        return kExitFailed;
    // Loading and returning pass different time limits to the loader. The result pairs the loader
    // with its connection, and std::tie below unpacks both into the request.
    const auto loader = installedLoader(context, *session, online::kLimiteLoaderMs);
    if (!loader)
        return kExitFailed;
    online::PedidoCargaOnLine pedido;
    pedido.grupo = *group;
    // Route 0 means that no route was given, and the request then keeps its own defaults. Naming a
    // route must also clear todasAsRotas, so the two fields are set together.
    if (route != 0) {
        pedido.rota = route;
        pedido.todasAsRotas = false;
    }
    pedido.apenasArquivos = parser.isSet(QStringLiteral("local-only"));
    pedido.usuario = context.user;
    pedido.estado = session->settings().utilityState;
    pedido.pastaOnLine = session->outputFolder(session->paths().toLocal(app::kPastaOnLine));
    std::tie(pedido.loader, pedido.conexao) = *loader;
    TerminalProgress progress(context.err);
    const online::ResultadoCargaOnLine result = online::CarregarOnLine(session->db(), pedido, &progress);
    if (!result.resultado.ok)
        return context.fail(result.resultado.message);
    // Routes on which the loader ran out of time are reported, but the return value is ignored:
    // the load itself succeeded, so the command goes on to its closing line and ends with kExitOk.
    if (result.loaderEsgotado > 0)
        context.fail(QStringLiteral("%1 rotas: o TarveloLoader passou do tempo limite e foi interrompido.")
                         .arg(result.loaderEsgotado));
    context.out << "Grupo " << *group << " Processado: " << result.rotasGeradas << " rotas." << Qt::endl;
    return kExitOk;
}

int runOnlineReturn(CliContext& context)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("group"), QStringLiteral("group"), QStringLiteral("G [R]"));
    parser.addOptions({{QStringLiteral("import"), QStringLiteral("import this collector file for G R"),
                        QStringLiteral("FILE")},
                       {QStringLiteral("process"),
                        QStringLiteral("take the routes whose results came back into the office")},
                       {QStringLiteral("agent"), QStringLiteral("agent of a route without any reading"),
                        QStringLiteral("N")}});
    if (!context.parse(parser, QStringLiteral("online-return")))
        return kExitUsage;
    int group = 0;
    std::optional<int> route;
    // The last argument is false because the route may be left out here; movement passes true and
    // can rely on having one.
    if (!groupAndRoute(context, parser, QStringLiteral("online-return"), group, route, false))
        return kExitUsage;
    // A named file holds the readings of a single route, so it cannot be imported for a whole
    // group. Without --import the route stays optional.
    if (parser.isSet(QStringLiteral("import")) && !route)
        return context.usage(QStringLiteral("online-return G R --import FILE: one route's collector file"));
    // -1 marks an agent that was not given, which leaves 0 usable as a value.
    int agent = -1;
    if (!readIntOption(context, parser, QStringLiteral("agent"), agent))
        return kExitUsage;

    auto session = context.openSession();
    if (!session)
        return kExitFailed;
    const auto loader = installedLoader(context, *session, online::kLimiteLoaderRetornoMs);
    if (!loader)
        return kExitFailed;
    // The prompter answers on behalf of a user at the screen. --agent 12 hands it 12, while a
    // missing option, still -1, hands it an empty optional.
    CliPrompter prompter(context.err, agent >= 0 ? std::optional<int>(agent) : std::nullopt);
    TerminalProgress progress(context.err);
    try {
        // The collector files first: those found in the routes' folders, or the one given.
        online::PedidoImportacao pedido;
        pedido.grupo = group;
        pedido.rota = route;
        // Without --import this is an empty string, and the routes' folders are searched instead.
        // The same emptiness is tested after the import to tell the two cases apart.
        pedido.arquivo = parser.value(QStringLiteral("import"));
        // The import only brings the files in. Taking routes into the office is left to the loop
        // below, which runs only with --process.
        pedido.processar = false;
        pedido.pastaOnLine = session->paths().toLocal(app::kPastaOnLine);
        std::tie(pedido.loader, pedido.conexao) = *loader;
        const online::ResultadoImportacao imported =
            online::ImportarColetores(session->db(), pedido, &progress, &prompter);
        for (const QString& line : imported.linhas)
            context.out << line << '\n';
        // A named file that was not imported is a failure, whereas a folder search that finds
        // nothing is not. value(0) gives an empty string if there are no lines, where an index
        // would be out of range.
        if (!pedido.arquivo.isEmpty() && imported.importadas == 0)
            return context.fail(imported.linhas.value(0));
        if (!parser.isSet(QStringLiteral("process")))
            return kExitOk;

        const QDate referencia = online::ReferenciaRetornoOnLine(session->db(), group);
        int processed = 0;
        bool failed = false;
        // The routes are those obtained for this group under the reference worked out above,
        // turned into its code. They need not be the ones imported a moment ago: files imported in
        // an earlier run count as well.
        for (const online::IndicadoresRoteiro& r :
             online::RotasObtidas(session->db(), group, online::CodigoReferencia(referencia))) {
            if (route && r.rota() != *route)
                continue;
            const data::OperationResult result =
                online::RetornarOnLine(session->db(), group, r.rota(), referencia, &prompter);
            context.out << "Roteiro " << r.seqRoteiro << ": "
                        << (result.ok ? "Processado." : "Não processado.") << '\n';
            // A route that fails does not stop the loop. Its message is printed, the flag
            // remembers it, and the remaining routes still get their turn.
            if (result.ok)
                ++processed;
            else
                failed = context.fail(result.message) != kExitOk;
        }
        context.out << "Roteiros retornados: " << processed << Qt::endl;
        // The count is printed before the outcome is decided. With three routes, of which one
        // fails, the line says 2 and the command still ends with kExitFailed.
        if (failed)
            return kExitFailed;
        // Reached with no failure and nothing processed, which means that no obtained route
        // matched the group or the route filter.
        if (processed == 0)
            return context.fail(
                QStringLiteral("Nenhum roteiro do grupo %1 com retorno para processar.").arg(group));
    } catch (const data::DatabaseError& e) {
        return context.fail(e);
    }
    return kExitOk;
}

int runMovement(CliContext& context)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("group"), QStringLiteral("group"), QStringLiteral("G R"));
    parser.addOption({QStringLiteral("connection"), QStringLiteral("one connection and its details"),
                      QStringLiteral("M")});
    if (!context.parse(parser, QStringLiteral("movement")))
        return kExitUsage;
    int group = 0;
    std::optional<int> route;
    int connection = 0;
    // With true as the last argument the route is required, so dereferencing it further down is
    // valid. The connection stays 0 when none is given.
    if (!groupAndRoute(context, parser, QStringLiteral("movement"), group, route, true) ||
        !readIntOption(context, parser, QStringLiteral("connection"), connection))
        return kExitUsage;

    auto session = context.openSession();
    if (!session)
        return kExitFailed;
    try {
        // This is a second connection, made from the session's settings; the session's own
        // database is not used for the listing. It is opened inside the try block so that a failed
        // connection reaches the handler below.
        data::Database inquiry(online::ConexaoConsultaMovimento(session->settings()));
        QString referencia;
        // Keeps the first reference in the list whose groups include this one. Once it is found,
        // the isEmpty() test fails first and the remaining references cost no further query.
        for (const QString& r : online::ReferenciasMovimento(inquiry))
            if (referencia.isEmpty() && online::GruposMovimento(inquiry, r).contains(group))
                referencia = r;
        if (referencia.isEmpty())
            return context.fail(QStringLiteral("Nenhuma carga on-line do grupo %1.").arg(group));
        // The same filter serves both tables, so the load and return rows describe the same
        // reference, group, route and connection.
        const online::FiltroMovimento filtro{referencia, group, *route, connection, 0};
        const online::TabelaMovimento carga = online::DadosCarga(inquiry, filtro);
        const online::TabelaMovimento retorno = online::DadosRetorno(inquiry, filtro);
        context.out << "Referência: " << referencia << '\n' << "Carga: " << carga.linhas.size() << '\n';
        printColumns(context.out, carga,
                     {"matricula", "seq_leitura", "nome", "cod_hidrometro", "val_leitura_anterior",
                      "dat_leitura_anterior", "val_consumo_medio", "nom_agente"});
        context.out << "Descarga: " << retorno.linhas.size() << '\n';
        printColumns(context.out, retorno,
                     {"matricula", "dat_leitura", "val_leitura_real", "val_leitura_atribuida",
                      "val_consumo_medido", "val_consumo_atribuido", "diasconsumo", "des_tipo_entrega"});
        // The details need a named connection that has at least one returned row. For a connection
        // that was sent out but has not come back, only its load row is shown.
        if (connection != 0 && !retorno.linhas.isEmpty()) {
            const int seqRoteiro = online::ChaveRoteiro(group, *route);
            const online::TabelaMovimento fatura = online::FaturaDoMovimento(inquiry, referencia, connection);
            context.out << "Dados Calculados: " << fatura.linhas.size() << '\n';
            printColumns(context.out, fatura,
                         {"des_categoria", "val_numero_economia", "val_consumo_faturado", "des_taxa",
                          "val_valor_faturado"});
            const online::TabelaMovimento servicos =
                online::ServicosFaturados(inquiry, seqRoteiro, connection, referencia);
            context.out << "Serviços faturados: " << servicos.linhas.size() << '\n';
            printColumns(context.out, servicos, {"des_servico", "valor"});
            // Changes and requested services are looked up by connection alone, unlike the bill,
            // which also takes the reference.
            const online::TabelaMovimento alteracoes = online::AlteracoesDoMovimento(inquiry, connection);
            context.out << "Alteração Cadastral: " << alteracoes.linhas.size() << '\n';
            printColumns(context.out, alteracoes,
                         {"seq_item", "tipo", "des_conteudo_anterior", "des_conteudo_novo"});
            const online::TabelaMovimento solicitados = online::ServicosSolicitados(inquiry, connection);
            context.out << "Serviço Solicitados: " << solicitados.linhas.size() << '\n';
            printColumns(context.out, solicitados, {"seq_servico", "des_servico_fatura", "solicitante"});
            const QList<online::FotoMovimento> fotos =
                online::FotosDoMovimento(inquiry, connection, referencia, seqRoteiro);
            context.out << "Fotos: " << fotos.size() << '\n';
            // Only the size of the image is printed, next to its number and path; the picture data
            // stays out of the text.
            for (const online::FotoMovimento& foto : fotos)
                context.out << foto.seqFoto << '\t' << foto.imagem.size() << " bytes\t" << foto.caminho
                            << '\n';
        }
        // The rows end in a plain newline, which does not flush a QTextStream, so the text is
        // pushed out here.
        context.out.flush();
    } catch (const data::DatabaseError& e) {
        return context.fail(online::kMsgSemConexaoMovimento + QStringLiteral("\r") + e.text());
    }
    return kExitOk;
}

int runMovementFlags(CliContext& context)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("group"), QStringLiteral("group"), QStringLiteral("G [R]"));
    // The order of these names matters: positions 0 to 3 are matched by index to enviado, obtido,
    // validado and processado below.
    const QStringList names{QStringLiteral("sent"), QStringLiteral("obtained"), QStringLiteral("validated"),
                            QStringLiteral("processed")};
    for (const QString& name : names)
        parser.addOption({name, QStringLiteral("set the flag"), QStringLiteral("S|N")});
    if (!context.parse(parser, QStringLiteral("movement-flags")))
        return kExitUsage;
    int group = 0;
    std::optional<int> route;
    if (!groupAndRoute(context, parser, QStringLiteral("movement-flags"), group, route, false))
        return kExitUsage;
    online::AlteracaoIndicadores change;
    if (!readFlag(context, parser, names[0], change.enviado) ||
        !readFlag(context, parser, names[1], change.obtido) ||
        !readFlag(context, parser, names[2], change.validado) ||
        !readFlag(context, parser, names[3], change.processado))
        return kExitUsage;
    // Each test asks whether an optional holds a value, not what the value is. --sent N therefore
    // counts as a change although it stores false.
    const bool changing = change.enviado || change.obtido || change.validado || change.processado;
    if (changing && !route)
        return context.usage(
            QStringLiteral("movement-flags G R --sent/--obtained/--validated/--processed: one route"));

    auto session = context.openSession();
    if (!session)
        return kExitFailed;
    try {
        QList<online::IndicadoresRoteiro> routes = online::IndicadoresDoGrupo(session->db(), group);
        // Without a route the whole group is listed. With one, only its rows remain, and an empty
        // list then means that this route is unknown.
        if (route)
            routes.removeIf([&](const online::IndicadoresRoteiro& r) { return r.rota() != *route; });
        if (routes.isEmpty())
            return context.fail(QStringLiteral("Nenhum roteiro on-line do grupo %1.").arg(group));
        if (changing) {
            // The change goes to the first remaining row, identified by its route key and its
            // reference. If the route appears under several references, the others are left as
            // they are.
            online::AlterarIndicadores(session->db(), routes.front().seqRoteiro, routes.front().codReferencia,
                                       change);
            // The flags are read again, so that the table shows what the database now holds and
            // not what was asked for. Reading by the changed row's reference returns the whole
            // group, so the route filter is applied once more.
            routes = online::IndicadoresDoGrupo(session->db(), group, routes.front().codReferencia);
            routes.removeIf([&](const online::IndicadoresRoteiro& r) { return r.rota() != *route; });
        }
        context.out << "Roteiro\tEnviado\tRetorno\tValidado\tProcessado\n";
        // Route numbers are padded to three digits: 7 is shown as 007, and 120 stays as it is.
        for (const online::IndicadoresRoteiro& r : routes)
            context.out << QString::number(r.rota()).rightJustified(3, QLatin1Char('0')) << '\t' << r.enviado
                        << '\t' << r.obtido << '\t' << r.validado << '\t' << r.processado << '\n';
        context.out.flush();
    } catch (const data::DatabaseError& e) {
        return context.fail(e);
    }
    return kExitOk;
}

} // namespace tarvelo::cli
