#pragma once

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace tarvelo::data {
class BulkInsert;
class Database;
} // namespace tarvelo::data

// The field-movement database's routines. That database belongs to the
// on-line collection system; these are our stand-in's, kept as C++ beside the
// statements that call them. All run inside the caller's transaction.
namespace tarvelo::online {

// The bill (1) and notice (2) counters of ACQ_CONTROLE_CONTADOR. The row is
// locked when first read, so two workstations never draw the same number;
// numbers are drawn in memory and written back by gravar().
class ControleContador {
public:
    enum Tipo { Fatura = 1, Aviso = 2 };

    explicit ControleContador(data::Database& db);
    qint64 sp_incrementa_controle_contador(Tipo tipo);
    void gravar();

private:
    void ler();

    data::Database& m_db;
    std::optional<qint64> m_fatura;
    std::optional<qint64> m_aviso;
};

// Registers a street (trimmed) under the next code when it is not there yet.
void sp_atualiza_logradouro(data::Database& db, const QString& logradouro);
std::optional<int> fc_busca_logradouro(data::Database& db, const QString& logradouro);

// The same for a service description of ACQ_SERVICO_FATURA.
void sp_atualiza_servico(data::Database& db, const QString& servico);
std::optional<int> fc_busca_servico(data::Database& db, const QString& servico);

// The printed digit line of a bar code.
QString FC_CODIGO_BARRAS_CONTROLE(const QString& codigoBarras);

// Removes a group's on-line load from the field-movement database: every row
// the load wrote for the group's connections and routes; the counters move
// past the numbers still in use.
void sp_desfaz_carga_movimento(data::Database& db, int grupo);

// One history reading per connection and month (ACQ_MATRICULA_LEITURAS): a
// month the connection already has is left as it is. The months present are
// read once for the group's connections; the new rows go out in batches.
class LeiturasDaMatricula {
public:
    LeiturasDaMatricula(data::Database& db, int grupo);
    ~LeiturasDaMatricula();

    void sp_atualiza_matricula_leitura(int matricula, const QDate& leitura, const QDate& referencia,
                                       const QString& hidrometro, int grupo, int consumo, int leituraReal);
    void finish();

private:
    QSet<QPair<int, QString>> m_presentes;
    std::unique_ptr<data::BulkInsert> m_linhas;
};

} // namespace tarvelo::online
