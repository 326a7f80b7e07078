/*
 * Declares the command table and the functions behind it, so that the table can name functions
 * defined in several source files. A function receives everything it needs through the CliContext,
 * including the remaining arguments and the output streams.
 */
#pragma once

#include "cli_context.h"

namespace tarvelo::cli {

// The rows in commands() are filled by position, so the order of these fields must match them.
struct Command {
    // Compared as Latin-1 text with the typed word. The pointer is borrowed, not owned.
    const char* name;
    const char* synopsis;
    // Called without a null test, so each row needs a function. Its result becomes the process's
    // exit status unchanged.
    int (*run)(CliContext&);
};

// Every command, in the order --help lists them.
const std::vector<Command>& commands();

int runInit(CliContext& context);
int runPaths(CliContext& context);
int runStatus(CliContext& context);
int runGroups(CliContext& context);
int runDemoSeed(CliContext& context);
int runReceive(CliContext& context);
int runUndoReceive(CliContext& context);
int runPrint(CliContext& context);
int runExport(CliContext& context);
int runSummary(CliContext& context);
int runPerformance(CliContext& context);
int runInquiry(CliContext& context);
int runReconcile(CliContext& context);
int runLoad(CliContext& context);
int runUndoLoad(CliContext& context);
int runFieldSim(CliContext& context);
int runOnlineLoad(CliContext& context);
int runOnlineReturn(CliContext& context);
int runMovement(CliContext& context);
int runMovementFlags(CliContext& context);
int runReturn(CliContext& context);
int runUndoReturn(CliContext& context);
int runFinalize(CliContext& context);
int runCritique(CliContext& context);
int runCritiqueLog(CliContext& context);
int runSimulate(CliContext& context);
int runCycle(CliContext& context);
int runTransmit(CliContext& context);
int runUndoTransmit(CliContext& context);
int runBalance(CliContext& context);
int runResize(CliContext& context);
int runSplit(CliContext& context);
int runRouteSet(CliContext& context);
int runEquipmentProblems(CliContext& context);
int runEquipmentProblemAdd(CliContext& context);
int runEquipmentProblemDelete(CliContext& context);
int runPasswords(CliContext& context);
int runPasswordSet(CliContext& context);
int runRoutes(CliContext& context);
int runAssignAgents(CliContext& context);
int runValidate(CliContext& context);
int runDueDates(CliContext& context);

} // namespace tarvelo::cli
