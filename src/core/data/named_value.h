#pragma once

#include <QVariant>

namespace tarvelo::data {

// A value beside the name of its column: wide rows are written this way so a
// column added in the middle cannot shift the values after it.
struct NamedValue {
    const char* column;
    QVariant value;
};

} // namespace tarvelo::data
