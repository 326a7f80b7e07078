#include "line_check_digit.h"

#include <array>

namespace tarvelo::load {

namespace {

// Letters weigh by their column when the alphabet is laid out in rows of
// nine (A J S = 9, B K T = 8, ...), digits by themselves; everything else,
// and a few letters (I, R, small h), weighs 1.
struct Weights {
    std::array<quint8, 256> value;

    Weights()
    {
        value.fill(1);
        const struct {
            quint8 weight;
            const char* characters;
        } rows[] = {{9, "AaJjSs9"}, {8, "BbKkTt8"}, {7, "CcLlUu7"}, {6, "DdMmVv6"}, {5, "EeNnWw5"},
                    {4, "FfOoXx4"}, {3, "GgPpYy3"}, {2, "HQqZz2"},  {0, "0"}};
        for (const auto& row : rows)
            for (const char* c = row.characters; *c; ++c)
                value[static_cast<unsigned char>(*c)] = row.weight;
    }
};

int characterValue(unsigned char c)
{
    static const Weights weights;
    return weights.value[c];
}

bool isBlankOrControl(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

} // namespace

char DigitoVerificador(QByteArrayView text, qint64 lineNumber)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isBlankOrControl(text[first]))
        ++first;
    while (last > first && isBlankOrControl(text[last - 1]))
        --last;

    // Unsigned, so a hostile line of any length wraps instead of overflowing;
    // real lines stay far below the limit.
    quint64 sum = static_cast<quint64>(lineNumber);
    for (qsizetype i = first; i < last; ++i)
        sum += static_cast<quint64>(i - first + 1) * characterValue(static_cast<unsigned char>(text[i]));
    while (sum > 9) {
        quint64 digits = 0;
        for (; sum > 0; sum /= 10)
            digits += sum % 10;
        sum = digits;
    }
    return static_cast<char>('0' + sum);
}

} // namespace tarvelo::load
