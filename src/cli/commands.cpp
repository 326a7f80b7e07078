/*
 * Holds the single table that ties each word typed on the command line to its help text and to the
 * function that carries it out. The program's entry point walks the table twice over for different
 * ends: to print the help, and to find the typed command and call its function with a CliContext.
 * The functions themselves are defined elsewhere and share one signature, so the caller needs no
 * knowledge of a command's arguments. Adding a command takes a definition, a declaration in the
 * header and a row here.
 */
#include "commands.h"

namespace tarvelo::cli {

// Every call returns the same vector. The lookup in main goes from the top and stops at the first
// equal name, so a second row with the same name would never run. The comparison covers the whole
// name and is case-sensitive: "transmit" does not match "undo-transmit", and "Transmit" matches
// nothing.
const std::vector<Command>& commands()
{
    // Built once, on the first call. The rows keep bare pointers, which stay valid because they
    // point to string literals; text from a temporary string would dangle. Neighbouring literals
    // join into one synopsis, so each piece must carry its own space at the break. The synopsis is
    // only printed, never parsed: the accepted options are those each function declares, and both
    // must be changed together. The report kinds named under "print" are likewise typed by hand,
    // so a kind added to listKinds does not appear here by itself. --dry-run is absent from the
    // rows because main removes it before the command sees its arguments.
    static const std::vector<Command> table = {
        {"init", "create or upgrade the databases and settings; install the defaults", runInit},
        {"paths", "print the working, load, return and on-line folders", runPaths},
        {"demo-seed",
         "[--group G] [--reference YYYY-MM] [--routes N] [--connections N] [--seed S]: offer a demo group",
         runDemoSeed},
        {"groups", "list the groups offered for reception", runGroups},
        {"status", "[G]: one line per route: group route MM/yyyy status connections", runStatus},
        {"receive", "G: receive the group from the commercial system", runReceive},
        {"undo-receive", "G: undo the group's reception", runUndoReceive},
        {"routes",
         "G: one line per route: route, collector, agent, agent name, rain, first and last sequence, "
         "connections, divergence",
         runRoutes},
        {"assign-agents", "G: the group's free agents to its routes without one, in route order",
         runAssignAgents},
        {"validate", "G [--full]: sets spread over routes and routes above 350 (exit 1 when there are any)",
         runValidate},
        {"due-dates", "G: one line per route and due date: route, reference MM/yyyy, due date, connections",
         runDueDates},
        {"route-set",
         "G R [--agent A] [--collector M] [--rain S|N] [--first S] [--last S]: change a route (a new range "
         "needs the resizing right and moves connections between routes)",
         runRouteSet},
        {"resize",
         "G N: split the group, in sequence order, into N routes of even size (needs the resizing right)",
         runResize},
        {"split",
         "G R N: split route R into N new routes after the group's highest (needs the resizing right)",
         runSplit},
        {"balance",
         "G [--max N]: re-cut the group's routes (all at 1) into the fewest routes of at most N connections "
         "(350), sets whole, as even as possible; needs the resizing right",
         runBalance},
        {"passwords", "the collection passwords: in force from, password, saved by, saved at", runPasswords},
        {"password-set", "DD/MM/YYYY PASSWORD: the collection password in force from that date",
         runPasswordSet},
        {"equipment-problems",
         "the collectors' noted problems: when, agent, name, collector, group, route, text",
         runEquipmentProblems},
        {"equipment-problem-add",
         "--agent A --collector M --group G --route R --date \"DD/MM/YYYY HH:MM\" [--text T]: note a "
         "collector's "
         "problem",
         runEquipmentProblemAdd},
        {"equipment-problem-delete",
         "--date \"DD/MM/YYYY HH:MM\" --collector M: remove the problems noted then",
         runEquipmentProblemDelete},
        {"load", "G [--collection-only] | G --route R --file PATH: load files of the group's routes at 1",
         runLoad},
        {"undo-load", "G: undo the group's load", runUndoLoad},
        {"field-sim",
         "G [--route R] [--seed S] [--online]: collector simulator over the loaded routes' files (with "
         "--online, "
         "their collector database files)",
         runFieldSim},
        {"online-load",
         "G [--route R] [--local-only]: load the group into the field-movement database and build each "
         "route's "
         "collector file",
         runOnlineLoad},
        {"online-return",
         "G [R] [--import FILE] [--process] [--agent N]: import the routes' collector files (or FILE for G "
         "R); "
         "with --process, take the routes whose results came back into the office",
         runOnlineReturn},
        {"movement",
         "G R [--connection M]: what the field-movement database loaded and got back for the route",
         runMovement},
        {"movement-flags",
         "G [R] [--sent S|N] [--obtained S|N] [--validated S|N] [--processed S|N]: the on-line routes' "
         "control flags, or one route's changed",
         runMovementFlags},
        {"return", "[G [R]] [--agent N] | G R --file PATH [--agent N]: import pending return files",
         runReturn},
        {"undo-return", "G R: undo a route's return", runUndoReturn},
        {"critique",
         "G R M (--confirm | --reading N | --occurrence C [--keep-reading]) [--no-bill] [--no-adjust] "
         "[--date dd/MM/yyyy]: store one critique",
         runCritique},
        {"critique-log", "G [R]: the stored critiques, one line each", runCritiqueLog},
        {"finalize", "G [R] (--not-returned | --in-critique): route finalization", runFinalize},
        {"transmit", "G [R]: transmit the finalized routes to the commercial system", runTransmit},
        {"undo-transmit", "G R: undo a route's transmission", runUndoTransmit},
        {"simulate",
         "G --volume V --economies res=N,com=N,... [--days D] [--date dd/MM/yyyy] [--nature 1-3] "
         "[--discount C] [--large]: bill simulation",
         runSimulate},
        {"cycle",
         "[--demo] [--online] [--connections N] [--routes N] [--seed S]: the whole cycle, stage by stage "
         "(with --online, "
         "through the on-line collection)",
         runCycle},
        {"print",
         "KIND --pdf FILE [--group G] [--routes A-B] [--connection M] [--copies all|collected|retained] "
         "[--occurrence all|not-billed|except-normal|CODE] [--reference MM/YYYY]: a report to PDF "
         "(reception-findings, route-summary, bills, second-copies, notices, notifications, critique-list, "
         "agent-sheet, monitor-sheet, delivery-list, field-cuts, fraud, occurrences, cadastral-changes, "
         "measurement, performance, reconciliation)",
         runPrint},
        {"export",
         "KIND --csv FILE [--group G] [--routes A-B] [...]: a list as CSV (the kinds of print's lists); "
         "delivery-file --group G [--routes A-B] --file FILE: the delivery list's \";\" file",
         runExport},
        {"summary",
         "[--group G [--reference MM/YYYY]] [--csv FILE]: the billing summary (every group's or one "
         "group's last twelve months, or one group's routes in a month)",
         runSummary},
        {"performance",
         "(--reference MM/YYYY --group G | --group G --route R | --agent A | --times --group G --route R | "
         "--reception --group G) [--csv FILE] [--pdf FILE]: the readers' performance",
         runPerformance},
        {"inquiry",
         "(--connection M | --group G [--route R] [--sequence S] | --barcode CODE): the customer data; the "
         "sets "
         "found and, for one connection, its details",
         runInquiry},
        {"reconcile",
         "G [R] [--csv FILE]: recalculate the bills printed in the field and list those more than a cent "
         "away "
         "(exit 1 when any)",
         runReconcile},
    };
    // Returning a reference is sound because the table has static storage and outlives the call.
    // Callers get it as const, so the order and the rows stay as written above.
    return table;
}

} // namespace tarvelo::cli
