#include "collector_file_output.h"

#include "line_check_digit.h"

#include <QFile>

namespace tarvelo::load {

CollectorFileOutput::CollectorFileOutput(const QString& path)
    : m_path(path)
    , m_file(path)
{
}

CollectorFileOutput::~CollectorFileOutput()
{
    discard();
}

bool CollectorFileOutput::open()
{
    return m_file.open(QIODevice::WriteOnly);
}

bool CollectorFileOutput::writeLine(QByteArrayView text)
{
    ++m_lines;
    const char ending[3] = {DigitoVerificador(text, m_lines), '\r', '\n'};
    return m_file.write(text.data(), text.size()) == text.size() && m_file.write(ending, 3) == 3;
}

bool CollectorFileOutput::commit()
{
    m_finished = true;
    return m_file.commit();
}

void CollectorFileOutput::discard()
{
    if (m_finished)
        return;
    m_finished = true;
    if (m_file.isOpen()) {
        m_file.cancelWriting();
        m_file.commit(); // removes the temporary file: writing was cancelled
    }
    QFile::remove(m_path);
}

} // namespace tarvelo::load
