#pragma once

#include <QValidator>

namespace tarvelo::gui {

// Keys and passwords are typed in upper case, as the login compares them.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace tarvelo::gui
