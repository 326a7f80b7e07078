/*
 * Supplies the list, the texts and the core call for transmitting routes and for taking a
 * transmitted route back. Both windows show routes through the same line format, and run()
 * recovers group and route from the line it is given before calling the exchange functions. One
 * run() call handles one route; going through the whole list is left to the caller.
 */
#include "transmission_windows.h"

#include "core/exchange/transmission.h"
#include "core/return/return_folder.h"
#include "gui/app/workstation.h"

namespace tarvelo::gui {

namespace {
QStringList routeLines(const std::vector<data::RouteKey>& routes)
{
    QStringList lines;
    // The line is what run() receives later, so it must carry both group and route; the fourth
    // field is left at its default.
    for (const data::RouteKey& r : routes)
        lines << retorno::linhaDoRoteiro({r.grupo, r.rota, r.referencia, {}});
    return lines;
}
} // namespace

// The selection text is empty because the operator need not pick a line: the routes go out one
// after the other.
TfrmTransmissao::TfrmTransmissao(Workstation& workstation, QWidget* parent)
    : ListOperationWindow(workstation, QStringLiteral("frmTransmissao"),
                          {QStringLiteral("Transmissão"), QStringLiteral("Versão 8.2"),
                           QStringLiteral("&Processar"),
                           QStringLiteral("Não Existem Roteiros Para Transmitir."), QString(), QString(),
                           QStringLiteral("Não Existe Mais Nenhum Roteiro Para Fazer Transmissão."), true},
                          parent)
{
}

QStringList TfrmTransmissao::lines()
{
    return routeLines(exchange::RotasParaTransmissao(workstation().db()));
}

ListOperationWindow::Outcome TfrmTransmissao::run(const QString& line, data::ProgressSink& progress,
                                                  data::ProgressSink&)
{
    // The retry text goes along for a failed transmission, while the text for success is left
    // empty.
    return {exchange::Transmitir(workstation().db(), groupOfLine(line), routeOfLine(line), &progress),
            exchange::kMsgTransmissaoTentarNovamente, QString()};
}

TFrmDesfazTransmissao::TFrmDesfazTransmissao(Workstation& workstation, QWidget* parent)
    : ListOperationWindow(workstation, QStringLiteral("frmDesfazTransmissao"),
                          {QStringLiteral("Desfaz Transmissão"), QStringLiteral("Versão 8.0"),
                           QStringLiteral("&Processar"),
                           QStringLiteral("Não Existem Roteiros Para Desfazer Transmissão."),
                           QStringLiteral("Selecione um Roteiro !"), QString(),
                           QStringLiteral("Não Existe Mais Nenhum Roteiro Para Desfazer Transmissão.")},
                          parent)
{
}

QStringList TFrmDesfazTransmissao::lines()
{
    return routeLines(exchange::RotasParaDesfazerTransmissao(workstation().db()));
}

ListOperationWindow::Outcome TFrmDesfazTransmissao::run(const QString& line, data::ProgressSink&,
                                                        data::ProgressSink&)
{
    const int group = groupOfLine(line);
    const int route = routeOfLine(line);
    // The numbers are padded with zeros to three and two digits: route 5 of group 7 gives
    // "Desfeita Transmissão para Rota 005 do Grupo 07".
    return {exchange::DesfazerTransmissao(workstation().db(), group, route),
            QStringLiteral("Não Foi Possível Desfazer Transmissão para este Roteiro.\rTentar Novamente."),
            QStringLiteral("Desfeita Transmissão para Rota %1 do Grupo %2")
                .arg(route, 3, 10, QLatin1Char('0'))
                .arg(group, 2, 10, QLatin1Char('0'))};
}

} // namespace tarvelo::gui
