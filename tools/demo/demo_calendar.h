#pragma once

#include "demo_plan.h"

namespace tarvelo::demo {

// The group's dates. Reading dates hang on `today` (the reception refuses a
// planned reading more than five days old and a next reading less than
// fifteen days ahead); months and due dates hang on the reference.
DemoCalendar planCalendar(const QDate& reference, const QDate& today, int routes, quint32 seed);

} // namespace tarvelo::demo
