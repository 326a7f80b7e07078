#pragma once

#include "core/online/loader_tool.h"

#include <optional>
#include <utility>

namespace tarvelo::cli {

class CliContext;
class CliSession;

// The installation's loader tool and how it reaches the movement database;
// in a dry run it is checked for but not started (what it writes could not
// be rolled back). Nothing after printing why.
std::optional<std::pair<online::Loader, online::ConexaoLoader>>
installedLoader(CliContext& context, CliSession& session, int limiteMs);

} // namespace tarvelo::cli
