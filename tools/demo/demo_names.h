#pragma once

#include <QString>

namespace tarvelo::demo {

class DemoRandom;

// Portuguese-looking names, in the upper case the commercial system sends.
// Every result fits the column it is meant for.
QString personName(DemoRandom& random);                 // up to 40 characters
QString agentName(DemoRandom& random);                  // up to 30 characters
QString businessName(int category, DemoRandom& random); // by property category, up to 40
QString setName(int role, DemoRandom& random);          // the parent of a set, up to 40
QString streetName(DemoRandom& random);                 // up to 48

} // namespace tarvelo::demo
