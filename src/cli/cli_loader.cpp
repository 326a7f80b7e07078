/*
 * Pairs the installed loader with the connection settings read from the session's database, for
 * commands that work on-line.
 */
#include "cli_loader.h"

#include "cli_context.h"
#include "cli_session.h"
#include "core/online/online_load.h"

namespace tarvelo::cli {

std::optional<std::pair<online::Loader, online::ConexaoLoader>>
installedLoader(CliContext& context, CliSession& session, int limiteMs)
{
    const std::optional<online::ConexaoLoader> conexao = online::LerConexaoLoader(session.db());
    if (!conexao) {
        context.fail(online::kMsgErroBusca);
        return std::nullopt;
    }
    online::Loader loader = online::LoaderInstalado(session.paths(), session.settings().dataFolder, limiteMs);
    // Carries the dry run over to the loader, whose work lies outside the session's rollback.
    loader.dispensado = session.dryRun();
    return std::pair{loader, *conexao};
}

} // namespace tarvelo::cli
