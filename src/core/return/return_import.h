#pragma once

#include "core/app/messages.h"
#include "core/data/operation.h"
#include "return_file_reader.h"

#include <QString>

#include <memory>

namespace tarvelo::data {
class Database;
}
namespace tarvelo::billing {
class DadosFaturamento;
}

namespace tarvelo::retorno {

struct ReturnImportRequest {
    int grupo = 0;
    int rota = 0;
    QString arquivo;              // local path of the route's return file
    bool usuarioEspecial = false; // explain a wrong check digit before stopping
};

struct ReturnImportResult {
    data::OperationResult resultado;
    ReturnFailure falha = ReturnFailure::None;
    QString referencia; // the header's "yyyyMM", once the header's group and route matched
};

// Imports one route's return file, in one transaction: the route must be at
// 2; every "A" record becomes the connection's `descarga` row (measured and
// billed consumption, credit used, status), second copies and cadastral
// changes are stored, connections missing from the file get their
// non-executed rows, the office calculates and emits what the field left,
// and the route moves to 3, or 4 when every connection is concluded. Any
// failure (a check of the file, a connection foreign to the route, one
// without dwelling units, a database error) leaves the route at 2 with
// nothing of this import stored.
//
// The prompter explains a wrong check digit to the special user and, when the
// file holds no connection result, asks which agent should have read the route
// (`choose` over "NNN   -   Name" items); a cancelled choice stops the import.
// `dados`: the group data the caller's other imports share, if any.
ReturnImportResult ImportarRetorno(data::Database& db, const ReturnImportRequest& request,
                                   data::ProgressSink* progress = nullptr, data::Prompter* prompter = nullptr,
                                   std::shared_ptr<billing::DadosFaturamento> dados = nullptr);

inline const QString kMsgRoteiroNaoLiberado =
    QStringLiteral("Este roteiro não está liberado para ser descarregado");
inline const QString kMsgSelecionarAgente =
    QStringLiteral("Selecionar Agente que deveria ter efetuado a coleta dos dados!");
inline const QString kMsgSemAgentes = QStringLiteral("Não Existem Agentes na Tabela de Agentes.");
inline const QString kMsgSelecioneAgente = QStringLiteral("Selecione um Agente !");
inline QString msgLigacaoSemEconomias(int matricula)
{
    return QStringLiteral(
               "A ligação %1 não tem economias cadastradas: o consumo faturado por categoria não pode ser "
               "calculado.\rO retorno deste roteiro não foi importado.")
        .arg(matricula);
}
inline QString erroNaoExecutados(const data::DatabaseError& error)
{
    return app::unexpectedError(QStringLiteral(" no processamento dos clientes não executados em campo."),
                                error);
}

} // namespace tarvelo::retorno
