#pragma once

#include "core/data/operation.h"

#include <QMap>
#include <QString>

namespace tarvelo::data {
class Database;
}

namespace tarvelo::app {

// A user key as the users window edits it; the password is never shown or edited there.
struct UserKey {
    QString chave;
    QString nome;
    bool ativo = true;
};

// Creates a key with the default password (hashed), one grant row per menu
// entry, and the top-level entries granted, in one transaction. As before,
// the top-level grant is re-applied to every key's rows. A key that exists
// already is refused by name.
data::OperationResult CriarChave(data::Database& db, const UserKey& key, const QString& defaultPassword);

// Changes a key's name and active flag. The logged-in `operador` cannot
// deactivate their own key: the installation could be left with no one to log in.
data::OperationResult AlterarChave(data::Database& db, const UserKey& key, const QString& operador);

// Deletes a key and every grant whose key no longer exists; never the
// logged-in `operador`'s own key.
data::OperationResult ExcluirChave(data::Database& db, const QString& chave, const QString& operador);

// Writes the grant state of each entry (ac_id -> granted) that has a grant row for the key.
data::OperationResult GravarAcessos(data::Database& db, const QString& chave, const QMap<int, bool>& grants);

// The key's grant rows: ac_id -> granted.
QMap<int, bool> LerAcessos(data::Database& db, const QString& chave);

// The right to rebuild a group's routes (resizing, dividing, balancing).
inline const QString kDireitoRedimensionar = QStringLiteral("redimensionar");

// Whether the key is active and holds the granted entry named `nome`.
bool TemDireito(data::Database& db, const QString& chave, const QString& nome);

} // namespace tarvelo::app
