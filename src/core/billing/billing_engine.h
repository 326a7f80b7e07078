#pragma once

#include "apportionment.h"
#include "bill_calculation.h"
#include "bill_document.h"
#include "group_data.h"
#include "measured_consumption.h"
#include "tariff.h"

#include "core/data/named_value.h"

#include <QDate>
#include <QLocale>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tarvelo::data {
class Database;
class SqlQuery;
} // namespace tarvelo::data

namespace tarvelo::billing {

// What GuardarRota reads of a route: its connections in critique and to
// calculate with the members of their sets, and the consumption history of
// those whose bills are emitted.
struct RotaLida {
    int grupo = -1;
    int rota = -1;
    std::map<int, Ligacao> ligacoes;
    std::map<int, std::vector<HistoricoConsumo>> historicos;
};
// Reads it on any session: a batch may read its next route on a second
// session while the engine works on this one.
RotaLida LerRotaEmCritica(data::Database& db, int grupo, int rota);

// The billing routines over the operations database, for one operation
// (a return import, a critique, a simulation). Group data (tariffs,
// discounts, taxes, occurrences, messages, water quality, code
// descriptions, installation parameters) is read once per group and
// reference and kept in its DadosFaturamento; a route's parent links
// and services are read once per route (no operation changes them while it
// bills). Statements are prepared once. Nothing here opens a transaction: the caller owns it, and the
// errors (data::DatabaseError, ErroFuncao) reach the caller.
class BillingEngine {
public:
    // `dados` shared with the engines of the caller's other routes, or the
    // engine's own when null.
    explicit BillingEngine(data::Database& db, const QLocale& locale = QLocale(),
                           std::shared_ptr<DadosFaturamento> dados = nullptr);
    BillingEngine(data::Database& db, std::shared_ptr<DadosFaturamento> dados)
        : BillingEngine(db, QLocale(), std::move(dados))
    {
    }
    ~BillingEngine();
    BillingEngine(const BillingEngine&) = delete;
    BillingEngine& operator=(const BillingEngine&) = delete;

    // Tariffs and measured consumption.
    bool CalcularTarifa(int grupo, int categoria, int economias, qint64 consumoAgua, qint64 consumoEsgoto,
                        const PeriodoConsumo& periodo, const QDate& referencia, double& agua, double& esgoto);
    double CalcularValorMinimo(int grupo, int natureza, const Economias& economias, int categoria,
                               const QDate& referencia, const QDate& dataLeituraAnterior,
                               const QDate& dataLeitura);
    // `dados` as the caller read them with the connection it shows or critiques.
    ConsumoMedido CalcularConsumoMedido(const DadosMedicao& dados, int grupo, bool ajustar,
                                        const QDate& referencia, int ocorrencia, qint64 leitura);

    // Apportionment within a set; any member names the set.
    bool ValidarConjunto(int matricula, int grupo, int rota);
    void CalcularRateio(int matricula, int grupo, int rota, bool copiarFlags);

    // Bill calculation of a connection to be calculated (status 1): checks
    // and apportions its set, then calculates it. false, writing nothing,
    // when the set is not ready or the connection is not at status 1.
    bool RecalcularLigacao(int matricula, int grupo, int rota);
    // Calculates and writes the bill of every member of the set, and
    // prepares the print data of those that emit bills.
    void CalcularConta(int matricula, int grupo, int rota);

    // Bill document: one `report_conta` row and the connection concluded;
    // false when the connection has no `descarga` row.
    bool GerarDadosConta(int matricula, int grupo, int rota);

    // A route's calculations in bulk, for a caller that neither changes nor
    // reads the route's results while it uses the engine on the route:
    // LerRota reads the route's connections to calculate (status 1) and the
    // members of their sets in one statement, instead of one read per
    // connection or set (the engine reads again only the rows it writes
    // itself, and reads others as before), and keeps the results and bill
    // documents it writes until GravarRota writes them together, which the
    // caller does before it reads the route again or commits.
    void LerRota(int grupo, int rota);
    void GravarRota();
    // LerRota for a caller that writes the route's connections between
    // calculations (the batch critique): it reads the connections in critique
    // too. The caller calls GravarLigacao before it writes a connection
    // itself, and LigacaoGravada with the row its write returned.
    void GuardarRota(int grupo, int rota);
    // The same with the route's rows read beforehand (LerRotaEmCritica), on
    // this session or another.
    void GuardarRota(RotaLida lida);
    // Writes what is kept when it includes the connection.
    void GravarLigacao(int matricula);
    // The connection's `descarga` row as the caller's write left it: the
    // current row of `linha`, whose columns are colunasDescarga().
    void LigacaoGravada(int matricula, const data::SqlQuery& linha);
    // What the route's calculations since LerRota or GuardarRota gave the
    // connection, kept or written: the dg_flag_calculada last set, and the
    // highest total of the bill documents prepared.
    std::optional<QString> FlagCalculadaGravada(int matricula) const;
    std::optional<double> ValorContaGerado(int matricula) const;
    // Reads the consumption history the route's bill documents will show
    // (that of its connections to calculate or in critique and of the members
    // of its sets) in one statement, instead of one read per document; LerRota
    // and GuardarRota read that of the connections they read. History is
    // never written while an engine bills.
    void LerHistoricos(int grupo, int rota);

    const TarifasVigentes& tarifas(int grupo, const QDate& referencia);
    const DadosGrupo& dadosGrupo(int grupo);

private:
    struct Statements;

    // Starts keeping the route's results, writing those of the one before.
    void guardarRota(int grupo, int rota);
    // Keeps a route's rows as read, for the calculations that follow.
    void guardar(RotaLida lida);
    // Keeps the history an executed history query (sqlHistoricoRota's columns) reads.
    void guardarHistoricos(data::SqlQuery& query, int grupo, int rota);
    std::optional<Ligacao> carregarLigacao(int matricula, int grupo, int rota);
    // The connection as LerRota or GuardarRota read it, if unwritten since;
    // null otherwise.
    const Ligacao* lida(int matricula, int grupo, int rota) const;
    Conjunto carregarConjunto(int matricula, int grupo, int rota);
    // What is left to write, by connection: each member's values in one update.
    using Gravacoes = std::map<int, std::vector<data::NamedValue>>;
    Gravacoes ratear(Conjunto& conjunto, bool copiarFlags);
    void gravar(const Ligacao& ligacao, const std::vector<data::NamedValue>& valores);
    // Writes the results kept for the route LerRota read.
    void gravarAtualizacoes();
    // The same, before a read of those connections, when any is among them.
    void gravarAtualizacoesDe(const std::vector<int>& matriculas);
    // Ends what the engine keeps and knows of the route read or kept.
    void esquecerRota();
    void gravarPendentes(Conjunto& conjunto, Gravacoes& pendentes);
    // Calculates the set's bills; `pendentes` (the apportionment's values)
    // are written with them, those of members not calculated on their own.
    void calcularConjunto(Conjunto& conjunto, Gravacoes& pendentes);
    ServicosLigacao servicos(const Ligacao& ligacao);
    std::optional<AliquotasImposto> aliquotas(const Ligacao& ligacao);
    void gerarDadosConta(const Ligacao& ligacao, const std::vector<ServicoCobrado>& servicos);

    // Who is whose parent in a route.
    struct ConjuntosDaRota {
        std::map<int, int> paiDe;          // cg_matricula -> cg_matricula_pai
        std::multimap<int, int> membrosDe; // cg_matricula_pai -> cg_matricula
    };
    const ConjuntosDaRota& conjuntosDaRota(int grupo, int rota);

    data::Database& m_db;
    QLocale m_locale;
    std::unique_ptr<Statements> m_sql;
    std::shared_ptr<DadosFaturamento> m_dados;
    std::map<std::pair<int, int>, ConjuntosDaRota> m_rotas;
    // The services of the route last asked for, by connection.
    std::pair<std::pair<int, int>, std::map<int, ServicosLigacao>> m_servicosDaRota{{-1, -1}, {}};
    // The rows of the route LerRota read that the engine has not written
    // since, and the status it wrote to the others.
    std::pair<int, int> m_rotaLida{-1, -1};
    std::map<int, Ligacao> m_lidas;
    // The consumption history LerHistoricos, LerRota or GuardarRota read, by connection.
    std::pair<int, int> m_historicosDaRota{-1, -1};
    std::map<int, std::vector<HistoricoConsumo>> m_historicos;
    std::map<int, int> m_statusGravados;
    std::map<int, QString> m_flagsCalculadaGravados;
    std::map<int, double> m_valoresContaGerados;
    std::map<int, std::vector<data::NamedValue>> m_atualizacoes; // kept until written, by connection
};

} // namespace tarvelo::billing
