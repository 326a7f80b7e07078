/*
 * Looks up customers by connection, group, route, sequence or barcode and prints the sets found as
 * a tab-separated table. When the search names one connection and finds one set, it goes on to
 * print the members of that set, and for the wanted connection its detail lists as well. Results
 * go to the output stream, while a reference notice goes to the error stream.
 */
#include "commands.h"

#include "core/data/database_error.h"
#include "core/reports/customer_inquiry.h"
#include "report_options.h"

namespace tarvelo::cli {

int runInquiry(CliContext& context)
{
    QCommandLineParser parser;
    parser.addOptions(
        {{QStringLiteral("connection"), QStringLiteral("connection number"), QStringLiteral("M")},
         {QStringLiteral("group"), QStringLiteral("group"), QStringLiteral("G")},
         {QStringLiteral("route"), QStringLiteral("route"), QStringLiteral("R")},
         {QStringLiteral("sequence"), QStringLiteral("sequence"), QStringLiteral("S")},
         {QStringLiteral("barcode"), QStringLiteral("a bill's barcode or typed line"),
          QStringLiteral("CODE")}});
    if (!context.parse(parser, QStringLiteral("inquiry")))
        return kExitUsage;
    // The texts are passed on as typed; an option that was not given leaves an empty string. No
    // combination is refused here, so an unusable search comes back as a message in the result.
    reports::BuscaCliente busca;
    busca.matricula = parser.value(QStringLiteral("connection"));
    busca.grupo = parser.value(QStringLiteral("group"));
    busca.rota = parser.value(QStringLiteral("route"));
    busca.sequencia = parser.value(QStringLiteral("sequence"));
    busca.codigoBarras = parser.value(QStringLiteral("barcode"));
    auto session = context.openSession();
    if (!session)
        return kExitFailed;
    try {
        const reports::ResultadoBusca r = reports::BuscarCliente(session->db(), busca);
        if (!r.mensagem.isEmpty())
            return context.fail(r.mensagem);
        context.out << "Grupo\tRota\tReferência\tCDC\tSequência\n";
        for (const reports::ConjuntoEncontrado& c : r.conjuntos)
            context.out << c.grupo << '\t' << c.rota << '\t'
                        << c.referencia.toString(QStringLiteral("MM/yyyy")) << '\t' << c.matricula << '\t'
                        << c.sequencia << '\n';
        // One connection asked for: its set, and its own details.
        const int wanted = r.codigo ? r.codigo->matricula : busca.matricula.trimmed().toInt();
        // A connection decoded from the barcode wins over the typed one. toInt() gives 0 for empty
        // or non-numeric text, so a search by group and route alone stops after the table. The
        // size test also makes front() below valid.
        if (wanted <= 0 || r.conjuntos.size() != 1)
            return kExitOk;
        const reports::ConjuntoEncontrado& conjunto = r.conjuntos.front();
        for (const reports::MembroConjunto& m : reports::MembrosDoConjunto(session->db(), conjunto)) {
            context.out << "\n[" << m.papel << ' ' << m.matricula << "]\n";
            for (const auto& [label, value] : m.dados)
                context.out << label << ": " << value << '\n';
            // The other members of the set show their own data only; the detail lists belong to
            // the connection asked for.
            if (m.matricula != wanted)
                continue;
            // A notice about the reference takes the place of the detail lists for this member.
            // The command still ends with kExitOk.
            if (const auto aviso = reports::AvisoDeReferencia(r.codigo, m.referencia)) {
                context.err << withLineBreaks(*aviso) << '\n';
                continue;
            }
            const reports::DetalhesCliente d =
                reports::DetalharCliente(session->db(), conjunto.grupo, conjunto.rota, m.matricula);
            // Pointers into d avoid copying the five lists. They stay valid because d lives until
            // the end of this pass of the outer loop.
            for (const reports::FonteLista* section :
                 {&d.historico, &d.servicos, &d.documentos, &d.leituras, &d.valores}) {
                context.out << "\n[" << section->titulo << "]\n";
                printList(context.out, *section);
            }
        }
        return kExitOk;
    } catch (const data::DatabaseError& e) {
        return context.fail(e);
    }
}

} // namespace tarvelo::cli
