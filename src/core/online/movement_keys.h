#pragma once

#include <QDate>
#include <QString>

namespace tarvelo::online {

// Route key of the field-movement database: "1", the group and the route,
// each in three digits (group 5, route 12 gives 1005012).
int ChaveRoteiro(int grupo, int rota);
int GrupoDaChave(int seqRoteiro);
int RotaDaChave(int seqRoteiro);

// Reference code of the field-movement database: "yyyy.MM".
QString CodigoReferencia(const QDate& referencia);
QDate MesDoCodigo(const QString& codigo); // first day; invalid for a malformed code

// Codes of `TRV_MATRICULA_ALTERACAO.ind_dado_alterado` for the cadastral
// change types of a return file ("HD" for 1, meter, ...); a type without a
// code of its own travels as its number in two digits.
QString CodigoDadoAlterado(int tipo);
int TipoDoDadoAlterado(const QString& codigo); // 0 when unknown

} // namespace tarvelo::online
