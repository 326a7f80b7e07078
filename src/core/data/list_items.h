#pragma once

#include <QString>

namespace tarvelo::data {

// List items are written "code · description" (or "description · code");
// the separator is a blank, the middle dot U+00B7 and a blank.
inline const QString kSeparadorItem = QStringLiteral(" \u00B7 ");

// The code in front of the separator: the digits of the trimmed text up to
// and including the first middle dot (the whole text when there is none),
// joined and read as a decimal integer; 0 when there are none.
// Throws std::out_of_range when the digits do not fit a 32-bit integer.
int CodigoDoItem(const QString& item);

// The code after the separator: the digits from the first middle dot to the
// end (of the whole text when there is none).
int CodigoAposSeparador(const QString& item);

// Left-pads with '0' (or blanks) to `width`, then keeps the first `width`
// characters: a longer text is cut on the right.
QString PreencherZeros(const QString& text, int width);
QString PreencherBrancos(const QString& text, int width);

} // namespace tarvelo::data
