#pragma once

#include <QDate>
#include <QString>

#include <memory>

namespace tarvelo::data {
class Database;
class ProgressSink;
} // namespace tarvelo::data

// The movement-database part of the on-line load, table family by table
// family, each inside the caller's transaction.
namespace tarvelo::online::carga {

struct Contexto {
    data::Database& db;
    int grupo = 0;
    QDate referencia; // the latest `cg_referencia` of the group
    QString usuario;  // the operator's key
    QString estado;   // the client's state code
};

// SQL of a route key from a group column and a route column.
QString chaveRoteiroSql(const QString& grupo, const QString& rota);

void CarregarDadosBasicos(const Contexto& c); // agents, occurrences, quality, routes, tariffs, messages
void CarregarClientes(const Contexto& c);     // people, connections, history, meters, movement
void CarregarMovimento(const Contexto& c);    // categories and taxes per connection

// Billed services, debt notices and second copies share the connections'
// parcel numbers and the counters; their rows go out in batches, written by
// finish().
class Documentos {
public:
    explicit Documentos(const Contexto& c);
    ~Documentos();
    void CarregarServicosFaturados();
    void CarregarAvisos();
    void CarregarSegundasVias();
    void finish();

private:
    struct Estado;
    std::unique_ptr<Estado> m;
};
void FinalizarCarga(const Contexto& c); // the routes' schedule rows marked generated

} // namespace tarvelo::online::carga
