/*
 * Turns the command line into a LoaderArguments, or into a single error text when something does
 * not fit. The items are first gathered by name, which settles unknown, repeated and missing ones,
 * and only then are the values checked. The presence of /descarga decides which of the remaining
 * arguments are required or refused. Nothing is thrown or opened here; the first problem found
 * ends the parse.
 */
#include "loader_arguments.h"

#include "core/online/movement_keys.h"

#include <QMap>

namespace tarvelo::loader {

namespace {

// Names that take a value after a colon. They are compared with a lowercased name, so entries must
// be lowercase.
const QStringList kValued = {"server",  "database",   "username", "password",
                             "cliente", "referencia", "roteiro",  "target"};
// These must be present in both modes, though an empty value can be enough: "/server:" counts as
// given.
const QStringList kConnection = {"server", "database", "username", "password", "cliente"};

ParsedArguments refused(const QString& error)
{
    return {std::nullopt, error};
}

// "host" or "host,port", as a server is written in the installation parameters.
bool splitServer(const QString& text, QString& host, int& port)
{
    // "db1,5433" gives host db1 and port 5433. Without a comma the port keeps the value the caller
    // set, and an empty text is accepted; ",5433" is refused because a port needs a host.
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    host = (comma < 0 ? text : text.left(comma)).trimmed();
    if (comma < 0)
        return true;
    bool number = false;
    port = text.mid(comma + 1).trimmed().toInt(&number);
    return number && port > 0 && port < 65536 && !host.isEmpty();
}

} // namespace

ParsedArguments parseLoaderArguments(const QStringList& items)
{
    QMap<QString, QString> values;
    bool descarga = false;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString& item = items[i];
        // The first colon ends the name, so a value may hold more of them: "/target:C:\out.db"
        // gives "C:\out.db".
        const qsizetype colon = item.indexOf(QLatin1Char(':'));
        const QString name = (colon < 0 ? item : item.left(colon)).toLower();
        // Only names the tool knows are repeated back: a password split at a
        // blank would otherwise show a piece of itself.
        if (name == QLatin1String("/descarga") && colon < 0) {
            if (descarga)
                return refused(QStringLiteral("/descarga given twice"));
            descarga = true;
            continue;
        }
        const QString key = name.mid(1);
        // Also catches "/server" without its colon and "/descarga:" with one. The error gives the
        // item's position, counted from 1, instead of its text.
        if (!name.startsWith(QLatin1Char('/')) || !kValued.contains(key) || colon < 0)
            return refused(QStringLiteral("argument %1 is not one this tool takes").arg(i + 1));
        if (values.contains(key))
            return refused(QStringLiteral("%1 given twice").arg(name));
        values.insert(key, item.mid(colon + 1));
    }

    for (const QString& key : kConnection) {
        if (!values.contains(key))
            return refused(QStringLiteral("/%1: is missing").arg(key));
    }
    LoaderArguments a;
    if (!splitServer(values.value(QStringLiteral("server")), a.server, a.port))
        return refused(QStringLiteral("/server: expects a host or host,port"));
    a.database = values.value(QStringLiteral("database")).trimmed();
    a.username = values.value(QStringLiteral("username")).trimmed();
    // Taken exactly as given, since blanks can be part of a password; the target is kept untrimmed
    // too.
    a.password = values.value(QStringLiteral("password"));
    a.cliente = values.value(QStringLiteral("cliente")).trimmed();
    a.target = values.value(QStringLiteral("target"));
    a.descarga = descarga;
    if (a.cliente.compare(QLatin1String("Pentora"), Qt::CaseInsensitive) != 0)
        return refused(QStringLiteral("/cliente: names a client this loader does not serve"));
    // With an empty server, the database and user names may be empty as well.
    if (!a.server.isEmpty() && (a.database.isEmpty() || a.username.isEmpty()))
        return refused(QStringLiteral("a server needs /database: and /username:"));
    if (a.target.trimmed().isEmpty())
        return refused(QStringLiteral("/target: is missing"));

    // Presence counts, not content: even an empty "/roteiro:" is refused next to /descarga.
    const bool buildArguments =
        values.contains(QStringLiteral("referencia")) || values.contains(QStringLiteral("roteiro"));
    if (descarga) {
        if (buildArguments)
            return refused(QStringLiteral("/descarga takes no /referencia: or /roteiro:"));
        return {a, {}};
    }
    // An argument left out reads as an empty text and fails the length check, so it needs no test
    // of its own.
    a.referencia = values.value(QStringLiteral("referencia")).trimmed();
    if (a.referencia.size() != 7 || !online::MesDoCodigo(a.referencia).isValid())
        return refused(QStringLiteral("/referencia: expects yyyy.MM"));
    bool number = false;
    const QString key = values.value(QStringLiteral("roteiro")).trimmed();
    a.roteiro = key.toInt(&number);
    // Seven characters starting with 1 leave 1000000 to 1999999. The first character also rules
    // out a sign, which toInt alone would accept in "+100307".
    if (!number || key.size() != 7 || !key.startsWith(QLatin1Char('1')))
        return refused(QStringLiteral("/roteiro: expects a route key 1GGGRRR"));
    return {a, {}};
}

// runLoader appends this to the parse error, so it stays a single line.
QString loaderUsage()
{
    return QStringLiteral(
        "usage: TarveloLoader /server:[HOST[,PORT]] /database:NAME /username:USER /password:PASS "
        "/cliente:Pentora (/referencia:yyyy.MM /roteiro:1GGGRRR | /descarga) /target:FILE");
}

} // namespace tarvelo::loader
