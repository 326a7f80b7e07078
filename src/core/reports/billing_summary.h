#pragma once

#include "support_list.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>
#include <vector>

namespace tarvelo::data {
class Database;
}

namespace tarvelo::reports {

// The billing summary's three views of `medicao`: every group's last twelve
// months, one group's, or one group's routes in one month.
enum class OpcaoResumo { Geral, Grupo, RotasNaReferencia };

struct SelecaoResumo {
    OpcaoResumo opcao = OpcaoResumo::Geral;
    int grupo = 0;
    QDate referencia; // first day of the month
};

// The window's checks, in order: "Selecionar o grupo." (second and third
// options), "Selecionar a referência." (third).
std::variant<SelecaoResumo, QString> ValidarResumo(OpcaoResumo opcao, const QString& grupo,
                                                   const QString& referencia);

// One month (or one route) of the summary; nulls count 0.
struct LinhaResumo {
    QDate referencia;
    int rota = 0;
    qint64 ligacoes = 0;
    double agua = 0, esgoto = 0, servico = 0, credito = 0, reducao = 0, impostos = 0, saldoDebito = 0;
    qint64 volumeAgua = 0, volumeEsgoto = 0; // measured
    qint64 volumeFaturado = 0;               // the six categories' billed water
    // Water + sewer + services - credits - reduction - withheld taxes.
    double total() const { return agua + esgoto + servico - credito - reducao - impostos; }
};

// The first month the twelve-month views include: the month of the latest
// measured month less 390 days, from its first day.
QDate InicioDoHistorico(const QDate& ultimaReferencia);

struct ResumoFaturamento {
    QString aba; // "Histórico de Faturamento Geral", "... do Grupo", "Faturamento por Rota na Referência"
    std::vector<LinhaResumo> linhas; // newest month first, or by route
};
ResumoFaturamento ResumirFaturamento(data::Database& db, const SelecaoResumo& selecao);

// The grid's columns and rows, for printing and CSV.
FonteLista ListaResumo(const ResumoFaturamento& resumo, const SelecaoResumo& selecao);

// A chart of the general summary: bars per month (newest first, "MM/yyyy").
struct SerieGrafico {
    QString nome;
    QString cor; // a colour name: aqua, red, green, yellow
    std::vector<qint64> valores;
};
struct Grafico {
    QString titulo;
    QStringList meses;
    std::vector<SerieGrafico> series;
};
// "Ligações", "Volumes" and "Valores", in that order.
std::vector<Grafico> GraficosResumo(const ResumoFaturamento& resumo);

// What the window's combos offer: groups newest first; a group's months newest first as "MM/yyyy".
std::vector<int> GruposMedidos(data::Database& db);
QStringList ReferenciasDoGrupo(data::Database& db, int grupo);

} // namespace tarvelo::reports
