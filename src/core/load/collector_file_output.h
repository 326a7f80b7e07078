#pragma once

#include <QByteArrayView>
#include <QFile>
#include <QString>

namespace tarvelo::load {

// Writes a collector file one line at a time: each line is closed by its
// check digit and CR LF. The lines go to a new temporary file beside the
// target, which takes the target's name only when commit() succeeds; a
// write that is abandoned leaves no file of that name at all, not even an
// older one, so a half-written or stale file can never travel to a
// collector. A target that exists and is not a regular file (a link, a
// device, a pipe, a folder) is refused and left alone; the final name is
// never followed as a link.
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
    QString errorString() const { return m_error.isEmpty() ? m_file.errorString() : m_error; }

private:
    QString m_path;
    QString m_temporary;
    QFile m_file;
    QString m_error;
    qint64 m_lines = 0;
    bool m_refused = false; // the target is not ours to replace or remove
    bool m_finished = false;
};

} // namespace tarvelo::load
