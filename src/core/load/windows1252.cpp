/*
 * Converts between Qt's UTF-16 text and single bytes. The upper 128 characters come from iconv
 * into a table built on first need and shared by both directions: decoding indexes it by byte,
 * encoding searches it by character. ASCII bypasses the table both ways.
 */
#include "windows1252.h"

#include <QList>

#include <iconv.h>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace tarvelo::load {

namespace {

// The characters of bytes 0x80 to 0xFF.
class UpperHalf {
public:
    UpperHalf()
    {
        const iconv_t cd = iconv_open("UTF-16LE", "WINDOWS-1252");
        if (cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv cannot read WINDOWS-1252");
        for (int i = 0; i < 128; ++i) {
            char in = static_cast<char>(0x80 + i);
            char* inPtr = &in;
            size_t inLeft = 1;
            unsigned char unit[2] = {};
            char* outPtr = reinterpret_cast<char*>(unit);
            size_t outLeft = sizeof unit;
            const bool converted = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1);
            // The two output bytes are joined low byte first: 0x80 yields AC 20, hence U+20AC, the
            // euro sign.
            m_characters[i] = converted && outLeft == 0 ? static_cast<char16_t>(unit[0] | unit[1] << 8)
                                                        : static_cast<char16_t>(0x80 + i);
            // Resets the conversion state, so a byte that failed cannot affect the next.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
        iconv_close(cd);
    }

    // Needs a byte of 0x80 or more; a lower one would index before the table.
    char16_t character(unsigned char byte) const { return m_characters[byte - 0x80]; }

    // The byte of a character at or above 0x80, or '?' when the set lacks it.
    char byte(char32_t c) const
    {
        for (int i = 0; i < 128; ++i)
            if (m_characters[i] == c)
                return static_cast<char>(0x80 + i);
        return '?';
    }

private:
    std::array<char16_t, 128> m_characters{};
};

const UpperHalf& upperHalf()
{
    // If the constructor throws, the static stays unbuilt and the next call tries again.
    static const UpperHalf table;
    return table;
}

} // namespace

QByteArray toWindows1252(QStringView text)
{
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return text.toLatin1();
    QByteArray out;
    out.reserve(text.size());
    // UCS-4 joins surrogate pairs, so a character beyond U+FFFF gives one '?' and not two.
    for (char32_t c : text.toUcs4()) {
        if (c < 0x80)
            out.append(static_cast<char>(c));
        else if (c >= 0xA0 && c <= 0xFF) // the Latin-1 letters sit at their own code points
            out.append(static_cast<char>(c));
        else
            out.append(upperHalf().byte(c));
    }
    return out;
}

QString fromWindows1252(QByteArrayView bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes) {
        const auto byte = static_cast<unsigned char>(b);
        out.append(QChar(byte < 0x80 ? char16_t(byte) : upperHalf().character(byte)));
    }
    return out;
}

} // namespace tarvelo::load
