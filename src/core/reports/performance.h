#pragma once

#include "support_list.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <map>
#include <variant>
#include <vector>

namespace tarvelo::data {
class Database;
}

namespace tarvelo::reports {

// The readers' performance: after transmission from `medicao` (one month of a
// group, a route's or an agent's last six months), or live from `descarga`
// (a group after reception, a route's reading times).
enum class OpcaoPerformance { Referencia, Rota, Agente, Horarios, Recepcao };

struct SelecaoPerformance {
    OpcaoPerformance opcao = OpcaoPerformance::Referencia;
    QDate referencia;
    int grupo = 0;
    int rota = 0;
    int agente = 0;
    QString textoAgente; // "007 · NAME", as the combo shows it
};

// The checks as the option needs them, in order: "Selecionar o grupo.",
// "Selecionar a rota.", "Selecionar a referência.", "Selecionar o agente comercial.".
std::variant<SelecaoPerformance, QString> ValidarPerformance(OpcaoPerformance opcao,
                                                             const QString& referencia, const QString& grupo,
                                                             const QString& rota, const QString& agente);

// The percentage of real readings (occurrence 71) among the field readings and
// those retained for critique: truncated as the database's integer division
// after transmission, rounded to the nearest after reception; 0 with no reading.
int PercentualReais(qint64 reais, qint64 campo, qint64 analise, bool arredondar);

// A counter column of the performance grid and the views (2 to 7) that show it.
struct ContadorPerformance {
    const char* campo;
    const char* titulo;
    std::vector<int> visoes;
};
const std::vector<ContadorPerformance>& ContadoresPerformance();
// "1 · TODOS" ... "7 · Leituras Realizadas".
QStringList VisoesPerformance();

// One row: a route's reading day (with its agent) and its counters by column name.
struct LinhaPerformance {
    int grupo = 0, rota = 0;
    QDate referencia, dia;
    QString agente;
    QDateTime inicio, fim;
    std::map<QString, qint64> contadores; // md_... and the computed non-real count and percentages
};

struct ResultadoPerformance {
    QString aba;              // the result tab's caption
    QString titulo1, titulo2; // the report's two title lines
    std::vector<LinhaPerformance> linhas;
    FonteLista horarios; // the reading-times option's rows instead
};
ResultadoPerformance PesquisarPerformance(data::Database& db, const SelecaoPerformance& selecao);

// The first month the six-month histories include: the latest measured month
// less 190 days, from the first day of its month.
QDate InicioDosSeisMeses(const QDate& ultimaReferencia);

// The grid (every column, for CSV) and the printed report of a result.
FonteLista GradePerformance(const ResultadoPerformance& resultado, const SelecaoPerformance& selecao);
FonteLista RelatorioPerformance(const ResultadoPerformance& resultado, const SelecaoPerformance& selecao);

// What the combos offer (the measured months: ReferenciasDeMedicao).
std::vector<int> GruposPerformance(data::Database& db, OpcaoPerformance opcao, const QDate& referencia);
std::vector<int> RotasPerformance(data::Database& db, OpcaoPerformance opcao, int grupo);
QStringList AgentesPerformance(data::Database& db); // "007 · NAME"

} // namespace tarvelo::reports
