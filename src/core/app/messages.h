#pragma once

#include "core/data/database_error.h"

#include <QString>

namespace tarvelo::app {

// Texts of the start-up and session rules, as operators know them.
inline const QString kMsgNaoConectado =
    QStringLiteral("Atenção!\rNão conectado na base de dados.\rVerificar a conexão...");
inline const QString kMsgVersaoDesatualizada =
    QStringLiteral("Esta versão do Sistema Tarvelo está desatualizada.\rAtualize o Sistema Tarvelo.");
inline const QString kMsgVersaoDesatualizadaMenu = QStringLiteral("Atenção!\r") + kMsgVersaoDesatualizada;

// The tail every unexpected database error carries before the database's text.
inline const QString kMsgContato =
    QStringLiteral("\rAnote a descrição abaixo e entre em contato com a Solvantix.\r\r");

// "Ocorreu um erro inesperado do sistema<where>" + contact line + database text.
inline QString unexpectedError(const QString& where, const QString& databaseText)
{
    return QStringLiteral("Ocorreu um erro inesperado do sistema") + where + kMsgContato + databaseText;
}

// The same for a database failure, except that one the operator can act on
// (another workstation writing, a full disk, a read-only folder) is said in
// plain words instead.
inline QString unexpectedError(const QString& where, const data::DatabaseError& error)
{
    const QString plain = error.plainWords();
    return plain.isEmpty() ? unexpectedError(where, error.text()) : plain;
}

} // namespace tarvelo::app
