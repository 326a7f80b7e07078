/*
 * Writes a collector file through a temporary one in the target's own folder, so that the closing
 * rename stays within one file system. open() must succeed before lines are written, and commit()
 * then gives the file its final name. Any other ending goes through discard(), at the latest from
 * the destructor, and m_finished keeps the ending from running twice.
 */
#include "collector_file_output.h"

#include "line_check_digit.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvelo::load {

namespace {

enum class Target { Missing, Regular, Other };

Target targetKind(const QByteArray& path, struct stat& info)
{
    // lstat describes a link itself, so a link counts as Other even when it leads to a regular
    // file.
    if (::lstat(path.constData(), &info) != 0)
        return Target::Missing;
    return S_ISREG(info.st_mode) ? Target::Regular : Target::Other;
}

} // namespace

CollectorFileOutput::CollectorFileOutput(const QString& path)
    : m_path(path)
{
}

CollectorFileOutput::~CollectorFileOutput()
{
    discard();
}

bool CollectorFileOutput::open()
{
    const QByteArray target = QFile::encodeName(m_path);
    struct stat existing {};
    const Target kind = targetKind(target, existing);
    if (kind == Target::Other) {
        m_refused = true;
        m_error = QStringLiteral("%1 existe e não é um arquivo comum; não foi substituído.").arg(m_path);
        return false;
    }
    QByteArray pattern = target + ".tmp-XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC); // owner-only, never an existing name
    if (fd < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (kind == Target::Regular)
        ::fchmod(fd, existing.st_mode & 07777); // a site's own permissions on the file stay
    // mkostemp has put the real name in place of the X's. From here a non-empty m_temporary tells
    // commit() and discard() that there is a file to rename or delete.
    m_temporary = QFile::decodeName(pattern);
    if (!m_file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        ::unlink(pattern.constData());
        m_temporary.clear();
        return false;
    }
    return true;
}

bool CollectorFileOutput::writeLine(QByteArrayView text)
{
    // Counted before the digit is computed, since the line's own number enters the sum: the first
    // line uses 1.
    ++m_lines;
    const char ending[3] = {DigitoVerificador(text, m_lines), '\r', '\n'};
    return m_file.write(text.data(), text.size()) == text.size() && m_file.write(ending, 3) == 3;
}

bool CollectorFileOutput::commit()
{
    if (m_finished || m_temporary.isEmpty())
        return false;
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    const bool written = m_file.flush() && ::fsync(m_file.handle()) == 0;
    m_file.close();
    // rename() replaces the final name itself, never what a link there points to.
    if (!written || ::rename(QFile::encodeName(m_temporary).constData(), QFile::encodeName(m_path).constData()) != 0) {
        if (m_error.isEmpty())
            m_error = QString::fromLocal8Bit(std::strerror(errno));
        discard();
        return false;
    }
    m_finished = true;
    return true;
}

void CollectorFileOutput::discard()
{
    if (m_finished)
        return;
    m_finished = true;
    if (m_file.isOpen())
        m_file.close();
    if (!m_temporary.isEmpty())
        ::unlink(QFile::encodeName(m_temporary).constData());
    if (m_refused)
        return;
    struct stat info {};
    const QByteArray target = QFile::encodeName(m_path);
    if (targetKind(target, info) == Target::Regular)
        ::unlink(target.constData());
}

} // namespace tarvelo::load
