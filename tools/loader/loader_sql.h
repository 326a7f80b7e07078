#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantMap>

#include <stdexcept>

namespace tarvelo::loader {

// A failure the tool reports in one line and ends on.
class LoaderError : public std::runtime_error {
public:
    explicit LoaderError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// Runs one statement with those of the named values bound that the text
// names; throws LoaderError with the driver's text on failure. The query
// is returned for reading, forward only.
QSqlQuery runSql(const QSqlDatabase& db, const QString& sql, const QVariantMap& values = {});

// One named Qt connection, removed again when the object goes: every query
// on it must be gone by then.
class SqlConnection {
public:
    SqlConnection(const QString& driver, const char* role);
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;
    ~SqlConnection();

    QSqlDatabase db() const;
    // Throws LoaderError with the driver's text.
    void open();

private:
    QString m_name;
};

// An SQLite connection on one file (created when missing unless read only),
// waiting for other writers as the office does.
void openSqliteFile(SqlConnection& connection, const QString& path, bool readOnly = false);

// How long a statement waits for another workstation's lock.
inline constexpr int kLockWaitMs = 30000;

} // namespace tarvelo::loader
