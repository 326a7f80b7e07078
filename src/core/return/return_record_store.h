#pragma once

#include "return_file_reader.h"

#include <QDate>
#include <QHash>

#include <memory>

namespace tarvelo::data {
class BulkInsert;
class Database;
} // namespace tarvelo::data

namespace tarvelo::retorno {

// Stores the records of one route's return file as the reader hands them on:
// "A" records become `descarga` rows (the values the database once computed
// per record are computed here from the route's connections, read once),
// second copies and cadastral changes their own rows. Rows are written in
// batches; finish() writes what is left.
class ReturnRecordStore : public ReturnRecordHandler {
public:
    ReturnRecordStore(data::Database& db, int grupo, int rota);
    ~ReturnRecordStore() override;

    data::OperationResult header(const ReturnHeader& header) override;
    data::OperationResult registroA(const RegistroA& record) override;
    data::OperationResult registroB(const RegistroB& record) override;

    // The results' month when they come without a header (the field-movement database).
    void mesDeReferencia(const QDate& referencia) { m_referencia = referencia; }
    void finish();
    // The agent of the last "A" record stored; none when there was none.
    std::optional<int> ultimoAgente() const { return m_ultimoAgente; }
    int linhasLidas() const { return m_linhas; }

    // What the store needs of a connection of the route.
    struct Ligacao {
        int leituraBase = 0; // the new meter's initial reading after an exchange
        QVariant setor;      // null when the connection has none
        int capacidade = 0;
        int natureza = 0;
        int economias[6] = {}; // res, com, ind, pub, soc, ea
        QString calculaConta;
        QString emiteConta;
        std::optional<double> creditos; // sum of the connection's credits
    };

private:
    void loadRoute();

    data::Database& m_db;
    int m_grupo;
    int m_rota;
    QDate m_referencia;
    QHash<int, Ligacao> m_ligacoes;
    int m_proximaNova = -1;
    std::optional<int> m_ultimoAgente;
    QHash<int, qint64> m_linhaDaMatricula; // line of each connection's "A" record
    int m_linhas = 0;
    std::unique_ptr<data::BulkInsert> m_descarga;
    std::unique_ptr<data::BulkInsert> m_segundasVias;
    std::unique_ptr<data::BulkInsert> m_alteracoes;
};

} // namespace tarvelo::retorno
