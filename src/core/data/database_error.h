#pragma once

#include <QString>
#include <stdexcept>

namespace tarvelo::data {

// A failure reported by the database (or by opening it). `text()` is the
// database's own wording, which operations append to their operator message.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& text)
        : std::runtime_error(text.toStdString())
        , m_text(text)
    {
    }
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

} // namespace tarvelo::data
