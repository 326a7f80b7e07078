#pragma once

#include "core/return/return_records.h"

#include <QList>
#include <QVariantMap>

#include <optional>

namespace tarvelo::online {

// One row of a result table (TRV_*), by column name. Dates are the
// QDateTime / QDate values; writers turn them into their store's form.
using LinhaTrv = QVariantMap;

// What the field brought back for one connection, as the result tables of
// the field-movement database (and of a collector's database file) hold it.
// It carries exactly what a return file's "A" record carries, so both ways
// back from the field give the office the same rows.
struct LinhasDeCampo {
    LinhaTrv movimento;               // TRV_MOVIMENTO
    QList<LinhaTrv> ocorrencias;      // TRV_MOVIMENTO_OCORRENCIA: first and second occurrence
    QList<LinhaTrv> faturas;          // TRV_FATURA: the bill, then the second copies issued
    std::optional<LinhaTrv> impostos; // TRV_FATURA_IMPOSTO_PENTORA
    std::optional<LinhaTrv> aviso;    // TRV_AVISO_DEBITO: a debt notice was delivered
};

LinhasDeCampo LinhasDoRegistroA(const retorno::RegistroA& registro, int seqRoteiro,
                                const QString& codReferencia);
retorno::RegistroA RegistroADasLinhas(const LinhasDeCampo& linhas);

// Cadastral changes of one connection (`ligacaoNova` 0), or of a connection
// found in the field (seq_matricula 0, `ligacaoNova` its number within the
// route from 1), one TRV_MATRICULA_ALTERACAO row per change.
QList<LinhaTrv> LinhasDoRegistroB(const retorno::RegistroB& registro, int seqRoteiro, int ligacaoNova);
// The rows of one connection, in seq_item order.
retorno::RegistroB RegistroBDasLinhas(const QList<LinhaTrv>& linhas);

} // namespace tarvelo::online
