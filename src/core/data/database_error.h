#pragma once

#include "connection_settings.h"

#include <QString>
#include <stdexcept>

class QSqlError;

namespace tarvelo::data {

// A failure reported by the database (or by opening it). `text()` is the
// database's own wording, which operations append to their operator message.
// Failures the operator can act on without help are recognised by kind and
// have plain words of their own (`plainWords()`).
class DatabaseError : public std::runtime_error {
public:
    enum class Kind {
        Other,
        Busy,     // another workstation holds the lock longer than we wait
        DiskFull, // no space left where the database writes
        ReadOnly, // the data folder or files cannot be written
    };

    explicit DatabaseError(const QString& text);
    // Recognises the kind from the driver's native code (SQLite result codes,
    // PostgreSQL SQLSTATE); `dataFolder` is named in the plain words.
    DatabaseError(const QSqlError& error, Backend backend, const QString& dataFolder);
    DatabaseError(Kind kind, const QString& dataFolder, const QString& text);

    const QString& text() const { return m_text; }
    Kind kind() const { return m_kind; }
    // What the operator reads for a recognised kind; empty for Other.
    QString plainWords() const;

private:
    QString m_text;
    Kind m_kind = Kind::Other;
    QString m_dataFolder;
};

inline const QString kMsgOutraEstacaoGravando =
    QStringLiteral("Outra estação está gravando; tente novamente.");

} // namespace tarvelo::data
