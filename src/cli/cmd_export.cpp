/*
 * Writes one list to a CSV file, or the delivery file to a text file, depending on the single KIND
 * argument. The kind decides which option must name the output file and which report is built. The
 * report options become a selection before the session is opened, so an impossible selection fails
 * without touching the database.
 */
#include "commands.h"

#include "core/data/database_error.h"
#include "report_options.h"

namespace tarvelo::cli {

int runExport(CliContext& context)
{
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("kind"), QStringLiteral("list"), QStringLiteral("KIND"));
    parser.addOptions({{QStringLiteral("csv"), QStringLiteral("CSV file to write"), QStringLiteral("FILE")},
                       {QStringLiteral("file"), QStringLiteral("delivery-file: the text file to write"),
                        QStringLiteral("FILE")}});
    addReportOptions(parser);
    if (!context.parse(parser, QStringLiteral("export")))
        return kExitUsage;
    const QStringList args = parser.positionalArguments();
    const bool deliveryFile = args.size() == 1 && args.first() == QLatin1String("delivery-file");
    // The count is tested first, so first() is not called on an empty list. The delivery file is
    // let through by its own flag because it is checked apart from the listKinds() map.
    if (args.size() != 1 || (!deliveryFile && !listKinds().count(args.first()))) {
        QStringList kinds{QStringLiteral("delivery-file")};
        for (const auto& [kind, rol] : listKinds())
            kinds << kind;
        return context.usage(
            QStringLiteral("export: KIND is one of %1").arg(kinds.join(QStringLiteral(", "))));
    }
    // Only the option that belongs to the kind counts: delivery-file with --csv alone is still
    // told that it needs --file.
    const QString fileOption = deliveryFile ? QStringLiteral("file") : QStringLiteral("csv");
    if (!parser.isSet(fileOption))
        return context.usage(QStringLiteral("export %1 needs --%2 FILE").arg(args.first(), fileOption));
    ReportOptions options;
    if (!readReportOptions(context, parser, options))
        return kExitUsage;
    // at() finds its key here, because a kind missing from the map was refused above.
    const reports::Rol rol = deliveryFile ? reports::Rol::EntregaConta : listKinds().at(args.first());
    // The result holds either an error message or the selection. Once the message case has
    // returned, the std::get calls below cannot throw.
    const auto selecao = listSelection(rol, options);
    if (const QString* mensagem = std::get_if<QString>(&selecao))
        return context.fail(*mensagem);

    auto session = context.openSession();
    if (!session)
        return kExitFailed;
    try {
        const QString file = parser.value(fileOption);
        if (deliveryFile) {
            // The generator takes a function that supplies the file name; here it just hands back
            // the path from the command line.
            const reports::ResultadoArquivo arquivo = reports::GerarArquivoEntrega(
                session->db(), std::get<reports::SelecaoLista>(selecao), [&file] { return file; });
            if (!arquivo.gerado)
                return context.fail(arquivo.mensagem);
            context.out << arquivo.mensagem << '\n';
            return kExitOk;
        }
        QString error;
        if (!reports::EscreverCsv(
                reports::MontarLista(session->db(), rol, std::get<reports::SelecaoLista>(selecao)), file,
                &error))
            return context.fail(error);
        return kExitOk;
    } catch (const data::DatabaseError& e) {
        return context.fail(e);
    }
}

} // namespace tarvelo::cli
