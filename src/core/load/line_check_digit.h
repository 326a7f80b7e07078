#pragma once

#include <QByteArrayView>
#include <QtGlobal>

namespace tarvelo::load {

// The check digit that closes every line of the load and return files, from
// the line's text (without its digit) and its 1-based number in the file:
// the line number plus each character's value times its position, over the
// text stripped of leading and trailing blanks and control characters,
// reduced by digit sums to one digit. Returns '0' to '9'.
char DigitoVerificador(QByteArrayView text, qint64 lineNumber);

} // namespace tarvelo::load
