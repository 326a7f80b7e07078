#pragma once

#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

namespace tarvelo::load {

// Writes a collector file one line at a time: each line is closed by its
// check digit and CR LF. The file takes its name only when commit()
// succeeds; a write that is abandoned leaves no file of that name at all,
// not even an older one, so a half-written or stale file can never travel
// to a collector.
class CollectorFileOutput {
public:
    explicit CollectorFileOutput(const QString& path);
    ~CollectorFileOutput();
    CollectorFileOutput(const CollectorFileOutput&) = delete;
    CollectorFileOutput& operator=(const CollectorFileOutput&) = delete;

    bool open();
    // The number the next line will have (the first line is 1).
    qint64 nextLineNumber() const { return m_lines + 1; }
    qint64 linesWritten() const { return m_lines; }
    // `text` is the line without its check digit, in Windows-1252.
    bool writeLine(QByteArrayView text);
    bool commit();
    // Abandons the file (also what the destructor does without a commit).
    void discard();

    const QString& path() const { return m_path; }
    QString errorString() const { return m_file.errorString(); }

private:
    QString m_path;
    QSaveFile m_file;
    qint64 m_lines = 0;
    bool m_finished = false;
};

} // namespace tarvelo::load
