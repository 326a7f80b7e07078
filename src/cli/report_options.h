#pragma once

#include "cli_context.h"
#include "core/reports/emission_selection.h"
#include "core/reports/support_lists.h"

#include <QCommandLineParser>

#include <map>
#include <optional>

namespace tarvelo::cli {

// The selection options `print` and `export` share; a report uses those it needs.
struct ReportOptions {
    std::optional<int> group;
    reports::RotasEscolhidas routes; // every route unless --routes
    QString connection;
    reports::TipoVia copies = reports::TipoVia::Todas;
    QString occurrence; // the occurrence list's choice, as the window shows it
    QString reference;  // MM/YYYY
};

void addReportOptions(QCommandLineParser& parser);
// Reads them; a malformed value prints a usage error and gives false.
bool readReportOptions(const CliContext& context, const QCommandLineParser& parser, ReportOptions& options);

// The support lists by their command-line kind.
const std::map<QString, reports::Rol>& listKinds();

// A list on stdout: its captions, then its rows, tab separated, then its closing line.
void printList(QTextStream& out, const reports::FonteLista& list);

// The list's selection checked as its window checks it.
std::variant<reports::SelecaoLista, QString> listSelection(reports::Rol rol, const ReportOptions& options);

} // namespace tarvelo::cli
