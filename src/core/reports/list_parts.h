#pragma once

#include "support_lists.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace tarvelo::data {
class Database;
class SqlQuery;
} // namespace tarvelo::data

// What the support lists share: cell texts, the code descriptions, the
// statement every connection list reads, and the streaming of a list's rows.
namespace tarvelo::reports::lista {

extern const QString kSeparador;

QString data(const data::SqlQuery& q, const char* coluna); // dd/MM/yyyy, blank when null
QString mes(const QDate& d);                               // MM/yyyy
QDate mesDoTexto(const QString& texto); // "MM/yyyy" to the month's first day; invalid when not a month
// Runs a statement and reads its first column: numbers, or months as "MM/yyyy" (repeats dropped).
std::vector<int> inteiros(data::SqlQuery& q);
QStringList meses(data::SqlQuery& q);
QString inteiro(const data::SqlQuery& q, const char* coluna);
// The code's text for the operator, from `tabelas`; a code with none shows blank.
QString juncaoDescricao(const char* alias, const char* tabela, const char* campo, const char* origem);
QString descricaoBloqueio(const QString& bloqueado);
QString endereco(const data::SqlQuery& q); // street, house number
std::vector<ColunaLista> colunasEconomia();
QStringList economias(const data::SqlQuery& q);
QString agente(const data::SqlQuery& q, const char* codigo, const char* nome); // "code - name"
// The connection, its reading and its descriptions: what the critique list and
// the field lists read, for the group's routes in range and one more condition.
QString sqlLigacoes(const QString& condicao, const QString& ordem);
// Runs a list's statement over the selection's group and routes, streaming.
int percorrer(data::Database& db, const QString& sql, const SelecaoLista& s,
              const std::function<void(data::SqlQuery&)>& preparar,
              const std::function<QStringList(const data::SqlQuery&)>& linha,
              const FonteLista::Destino& destino);
// A list headed by the group and its reference month.
FonteLista cabecalho(data::Database& db, const QString& titulo, const SelecaoLista& s);

// The lists, one file each.
FonteLista contasParaCritica(data::Database& db, const SelecaoLista& s);
FonteLista listaDeCampo(data::Database& db, Rol rol, const SelecaoLista& s);
FonteLista apoioAgente(data::Database& db, const SelecaoLista& s);
FonteLista apoioMonitor(data::Database& db, const SelecaoLista& s);
FonteLista entregaConta(data::Database& db, const SelecaoLista& s);
FonteLista alteracoesCadastrais(data::Database& db, const SelecaoLista& s);
FonteLista medicao(data::Database& db, const SelecaoLista& s);

} // namespace tarvelo::reports::lista
