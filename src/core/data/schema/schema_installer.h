#pragma once

#include <QString>

#include <vector>

namespace tarvelo::data {

class Database;

// The schema version stamped in `sysversao`, with the collector program
// version and build number stamped beside it.
inline constexpr int kSchemaVersion = 37;
inline constexpr int kPsionVersion = 4;
inline constexpr const char* kTarveloBuild = "1.2.3336.7";

// One ordered upgrade step of the program's own schema history. Each runs in
// one transaction and is recorded in `versao_esquema`; a database created
// fresh and one upgraded step by step end up with the same shape.
struct SchemaStep {
    int number;
    const char* description;
    void (*apply)(Database&);
};

const std::vector<SchemaStep>& schemaSteps();
int latestSchemaStep();

// The last step applied to this database; 0 for an empty database.
int appliedSchemaStep(Database& db);

// Applies every step after the database's own, up to `target` (the latest
// when negative). Throws DatabaseError if a step fails; the failed step
// leaves nothing behind.
void upgradeSchema(Database& db, int target = -1);

} // namespace tarvelo::data
