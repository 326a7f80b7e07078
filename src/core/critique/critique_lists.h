#pragma once

#include "core/billing/measured_consumption.h"
#include "core/lifecycle/status_codes.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace tarvelo::data {
class Database;
}

namespace tarvelo::critique {

// Groups and routes with connections in critique (routes at 3).
std::vector<int> GruposParaCritica(data::Database& db);
std::vector<int> RotasParaCritica(data::Database& db, int grupo);

// One line of the critique list: a connection in critique, or the parent of
// a set with a member in critique; by sequence.
struct ItemCritica {
    int matricula = 0;
    int sequencia = 0;
    QString nome;
    QString endereco; // street, ", " and house number
    QString complemento;
    QString numeroHd;
    int capacidade = 0;
    int identConsumidor = 0;
    QString descricaoIdent;
};
std::vector<ItemCritica> ListaCritica(data::Database& db, int grupo, int rota);

// A connection of the listed one's set (or the connection itself), with what
// the critique shows and needs; the set's parent first.
struct LigacaoCritica {
    int grupo = 0;
    int rota = 0;
    int matricula = 0;
    int matriculaPai = 0;
    int sequencia = 0;
    QString nome, endereco, complemento, numeroHd;
    int capacidade = 0;
    int economias[6] = {}; // res, com, ind, pub, soc, ea
    qint64 consumoMedio = 0;
    qint64 leituraAnterior = 0;
    QDate dataLeituraAnterior;
    bool trocaMedidor = false;
    qint64 leituraInicial = 0;
    QDate dataInstalacao;
    int natureza = 0;
    int identConsumidor = 0;
    QString bloqueado, descricaoBloqueio;
    QDate dataBloqueio, dataDesbloqueio;
    int diasBloqueioAnterior = 0, diasBloqueioAtual = 0;
    bool virtualMembro = false;
    QString descricaoStatus, descricaoCategoria, descricaoNatureza, descricaoIdent;
    bool principal = false; // "CDC Principal": the set's parent
    // The return's values.
    QDate referencia;
    std::optional<qint64> leituraReal;
    std::optional<qint64> consumoMedido;
    qint64 consumoAjustado = 0;
    int diasConsumo = 0;
    int ocorrencia = 0;
    QString ocorrenciaDescricao, ocorrenciaCalculo;
    bool lido = false;
    QDateTime dataLeitura;
    int status = 0;
    // The bill as read: calculated, and the highest total of its documents.
    bool contaCalculada = false;
    std::optional<double> valorConta;

    // May be critiqued: in critique and with a meter of its own.
    bool criticavel() const { return !virtualMembro && status == data::ConnectionStatus::EmCritica; }
    // What the consumption of a new reading or occurrence is measured from.
    billing::DadosMedicao dadosMedicao() const;
};
std::vector<LigacaoCritica> LigacoesRelacionadas(data::Database& db, int grupo, int rota, int matricula);
// The same for each item of the route's critique list, read together in one
// statement: the items in the list's order, those with connections to show.
// `aninhados` when a listed connection is a member of another listed set:
// the caller then reads item by item, after the earlier critiques.
struct CriticaDaRota {
    std::vector<std::pair<int, std::vector<LigacaoCritica>>> itens;
    bool aninhados = false;
};
CriticaDaRota LigacoesParaCriticaDaRota(data::Database& db, int grupo, int rota);

struct HistoricoItem {
    QDate referencia;
    QDate dataLeitura;
    int leitura = 0;
    int consumo = 0;
    int dias = 0;
    QString ocorrencia;
    QString ocorrenciaDescricao;
    int leituraReal = 0;
};
std::vector<HistoricoItem> HistoricoConsumo(data::Database& db, int grupo, int matricula);

// The occurrences an operator may assign: "code · description · calculation",
// those that estimate (calculation 2, 7 or 8), sorted by that text.
QStringList Anormalidades(data::Database& db, int grupo);

} // namespace tarvelo::critique
