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

// What the bills of an operation share, each part read when first needed
// and kept while the operation holds it: the group data, the tariffs and
// taxes by group and reference, the described codes and the installation's
// nature and company. Nothing the billing operations do changes them, so the
// engines of a batch's routes (one per route in a return) share one.
class DadosFaturamento {
public:
    explicit DadosFaturamento(data::Database& db);

    const DadosGrupo& grupo(int grupo);
    const TarifasVigentes& tarifas(int grupo, const QDate& referencia);
    const std::vector<ImpostoVigente>& impostos(int grupo, const QDate& referencia);
    const CodigosDescritos& descritos();
    // The installation's nature and company, as the bill documents show them.
    const std::pair<QString, QString>& parametros();

private:
    data::Database& m_db;
    std::map<int, DadosGrupo> m_grupos;
    std::map<std::pair<int, qint64>, TarifasVigentes> m_tarifas;
    std::map<std::pair<int, qint64>, std::vector<ImpostoVigente>> m_impostos;
    std::optional<CodigosDescritos> m_descritos;
    std::optional<std::pair<QString, QString>> m_parametros;
};

} // namespace tarvelo::billing
