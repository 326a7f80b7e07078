#pragma once

#include "bill_calculation.h"
#include "bill_document.h"
#include "tariff.h"

#include <QDate>
#include <QSet>

#include <map>
#include <optional>
#include <vector>

namespace tarvelo::data {
class Database;
}

namespace tarvelo::billing {

// What the bills of one group share, read once per operation.
struct DadosGrupo {
    std::map<int, Desconto> descontos;       // by `de_codigo`
    std::map<int, Ocorrencia> ocorrencias;   // by `oc_codigo`
    std::optional<MensagensGrupo> mensagens; // the latest begun by today
    std::optional<QualidadeAgua> qualidade;  // the latest analysed by today
};
DadosGrupo CarregarDadosGrupo(data::Database& db, int grupo);

// The group's tariff rows for a reference month.
TarifasVigentes CarregarTarifas(data::Database& db, int grupo, const QDate& referencia);

// The group's withheld-tax rates for a reference month, newest first.
struct ImpostoVigente {
    QDate dataInicial;
    AliquotasImposto aliquotas;
};
std::vector<ImpostoVigente> CarregarImpostos(data::Database& db, int grupo, const QDate& referencia);
// The rates in force on a reading date: the latest begun on or before it.
std::optional<AliquotasImposto> impostoEm(const std::vector<ImpostoVigente>& impostos,
                                          const QDate& dataLeitura);

// The codes the bill calculation finds described in `tabelas`: identification
// code, category, nature (`carga`) and status (`descarga`).
class CodigosDescritos {
public:
    static CodigosDescritos carregar(data::Database& db);
    bool descreve(const QString& campo, int valor) const { return m_codigos.contains({campo, valor}); }

private:
    QSet<std::pair<QString, int>> m_codigos;
};

} // namespace tarvelo::billing
