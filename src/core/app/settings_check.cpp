/*
 * Checks the settings file as plain text, line by line, because QSettings does not say which line
 * is at fault. forEachLine() does the reading and counting for both public functions:
 * checkSettingsFile() stops at the first bad line, lineOfKey() at the first match. Only a file
 * that passes the line checks is handed to QSettings for a final test.
 */
#include "settings_check.h"

#include <QFile>
#include <QSettings>
#include <QStringDecoder>

namespace tarvelo::app {

namespace {

QString atLine(const QString& path, int line, const QString& problem)
{
    return QStringLiteral("Arquivo de configuração %1, linha %2: %3").arg(path).arg(line).arg(problem);
}

// Tabs are allowed. The line ending is already cut off by forEachLine(), so a carriage return
// found here stands in the middle of a line and is refused.
bool hasControlCharacters(const QString& line)
{
    for (const QChar c : line)
        if (c.unicode() < 0x20 && c != QLatin1Char('\t'))
            return true;
    return false;
}

// Calls `visit(number, text)` for each line; false when the file cannot be read.
template <typename Visit> bool forEachLine(const QString& path, QString* error, Visit visit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Não foi possível ler o arquivo de configuração %1: %2.")
                         .arg(path, file.errorString());
        return false;
    }
    int number = 0;
    while (!file.atEnd()) {
        QByteArray bytes = file.readLine();
        ++number;
        while (bytes.endsWith('\n') || bytes.endsWith('\r'))
            bytes.chop(1);
        // A visitor that stops early still leads to a true result, because false is kept for a
        // file that could not be opened.
        if (!visit(number, bytes))
            break;
    }
    return true;
}

} // namespace

std::optional<QString> checkSettingsFile(const QString& path)
{
    std::optional<QString> problem;
    QString unreadable;
    const bool read = forEachLine(path, &unreadable, [&](int number, const QByteArray& bytes) {
        // A fresh decoder for each line keeps an incomplete sequence at the end of one line from
        // affecting the next.
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString line = utf8(bytes);
        if (utf8.hasError() || hasControlCharacters(line)) {
            problem = atLine(path, number, QStringLiteral("caracteres inválidos."));
            return false;
        }
        const QString text = line.trimmed();
        if (text.isEmpty() || text.startsWith(QLatin1Char(';')) || text.startsWith(QLatin1Char('#')))
            return true;
        if (text.startsWith(QLatin1Char('['))) {
            // A name needs at least one character between the brackets, so "[]", with size 2, is
            // refused as well.
            if (!text.endsWith(QLatin1Char(']')) || text.size() < 3)
                problem = atLine(path, number, QStringLiteral("seção sem \"]\" de fechamento."));
        } else if (text.indexOf(QLatin1Char('=')) < 1) {
            // An "=" at position 0 is refused too: "=5" has a value but no key.
            problem = atLine(path, number, QStringLiteral("linha fora do formato chave=valor."));
        }
        return !problem;
    });
    if (!read)
        return unreadable;
    if (problem)
        return problem;
    const QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        return QStringLiteral("Arquivo de configuração %1 ilegível.").arg(path);
    return std::nullopt;
}

int lineOfKey(const QString& path, const QString& section, const QString& key)
{
    // Stays 0 when the key is not found; real lines count from 1.
    int found = 0;
    QString current;
    forEachLine(path, nullptr, [&](int number, const QByteArray& bytes) {
        const QString text = QString::fromUtf8(bytes).trimmed();
        if (text.startsWith(QLatin1Char('['))) {
            // Drops the first and last characters, so "[database]" gives "database". Section and
            // key are compared with regard to case.
            current = text.mid(1, text.size() - 2).trimmed();
        } else if (current == section && text.section(QLatin1Char('='), 0, 0).trimmed() == key) {
            found = number;
            return false;
        }
        return true;
    });
    return found;
}

} // namespace tarvelo::app
