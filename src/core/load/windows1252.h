#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace tarvelo::load {

// Collector files are single-byte Windows-1252 text. Every character maps to
// exactly one byte, so fixed-width fields keep their width whatever the text
// holds. The character table is taken from iconv once.

// One byte per character; a character the set lacks becomes '?'.
QByteArray toWindows1252(QStringView text);

// One character per byte; the five bytes the set leaves undefined keep their
// own code point (0x81 gives U+0081), so nothing is lost.
QString fromWindows1252(QByteArrayView bytes);

} // namespace tarvelo::load
