/*
 * Writes a small drawn logo as an uncompressed 24-bit BMP when no file stands at the path yet.
 * pixel computes each point's colour from its coordinates, and InstalarLogotipo writes the headers
 * and rows.
 */
#include "logo_file.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace tarvelo::app {

namespace {
constexpr int kWidth = 240;
constexpr int kHeight = 80;

// Navy with a light-blue band and a white drop: enough to show where the
// utility's own logo goes on bills.
void pixel(int x, int y, quint8 rgb[3])
{
    const int dx = x - kWidth / 2;
    const int dy = y - kHeight / 2;
    // An ellipse centred on (120, 40), covering x 106 to 134 and y 31 to 49; the band takes rows 9
    // to 13.
    const bool drop = dx * dx * 4 + dy * dy * 9 < 900 && y > 10;
    const bool band = y > 8 && y < 14;
    rgb[0] = drop ? 255 : band ? 170 : 0;
    rgb[1] = drop ? 255 : band ? 220 : 0;
    rgb[2] = drop ? 255 : band ? 255 : 128;
}
} // namespace

bool InstalarLogotipo(const QString& localPath)
{
    if (QFileInfo::exists(localPath))
        return true;
    QDir().mkpath(QFileInfo(localPath).absolutePath());
    QSaveFile file(localPath);
    if (!file.open(QIODevice::WriteOnly))
        return false;

    // BMP rows are padded to a multiple of 4 bytes: 240 pixels take 720 and need none, 241 would
    // take 723 and grow to 724.
    const int rowBytes = (kWidth * 3 + 3) & ~3;
    const quint32 imageBytes = static_cast<quint32>(rowBytes * kHeight);
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("BM", 2);
    out << quint32(54 + imageBytes) << quint32(0) << quint32(54);
    out << quint32(40) << qint32(kWidth) << qint32(kHeight) << quint16(1) << quint16(24) << quint32(0)
        << imageBytes << qint32(2835) << qint32(2835) << quint32(0) << quint32(0);
    for (int y = kHeight - 1; y >= 0; --y) { // bottom-up
        for (int x = 0; x < kWidth; ++x) {
            quint8 rgb[3];
            pixel(x, y, rgb);
            out << rgb[2] << rgb[1] << rgb[0]; // stored as BGR
        }
        for (int pad = kWidth * 3; pad < rowBytes; ++pad)
            out << quint8(0);
    }
    // QSaveFile puts the file in place only here, so a failed write leaves no partial logo for the
    // exists test to accept next time.
    return file.commit();
}

} // namespace tarvelo::app
