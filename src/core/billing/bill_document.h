#pragma once

#include "barcode.h"
#include "bill_calculation.h"
#include "bill_lines.h"
#include "connection.h"
#include "tariff_box.h"

#include <QLocale>

#include <array>
#include <optional>
#include <vector>

namespace tarvelo::billing {

inline constexpr int kMesesHistorico = 6;

// One past reading of the connection (`historico_consumo`).
struct HistoricoConsumo {
    int sequencia = 0; // slot 1 to 6
    QDate referencia;
    std::optional<qint64> consumo;
    QString ocorrencia;
};

// The group's bill messages in force (`mensagens`).
struct MensagensGrupo {
    std::array<QString, 3> descricoes;
};

// The latest water-quality analysis of the group (`qualidades_agua`).
struct QualidadeAgua {
    QDate data;
    QString turbidez, cloro, coliformesTotais, coliformesTermotolerantes, ph, cor, fluoreto;
};

// An occurrence code of the group (`ocorrencias`).
struct Ocorrencia {
    QString descricao;
    QString calculo;  // `oc_calculo`
    QString mensagem; // 'S': its description is printed on the bill
};

// What a bill shows besides the connection's own row.
struct FonteDadosConta {
    std::vector<HistoricoConsumo> historico;
    std::vector<ServicoCobrado> servicos;
    std::optional<MensagensGrupo> mensagens;
    std::optional<QualidadeAgua> qualidade;
    std::optional<Ocorrencia> ocorrencia;
    QString natureza; // installation parameters, for the barcode
    QString empresa;
};

// The printable data of one bill, beside the connection's row (`report_conta`).
struct DadosConta {
    QString entregaAlternativa;
    QString descNatureza; // 'A', 'A/E', 'E'
    qint64 consumo = 0;
    QString descOcorrencia;
    std::array<LinhaConta, kLinhasConta> linhas;
    double valorTotal = 0;
    CodigoBarras codigo;                   // empty for a zero bill
    std::array<QString, 3> mensagensBarra; // the zero-bill texts
    std::array<std::optional<HistoricoConsumo>, kMesesHistorico> historico;
    QuadroTarifario quadro;
    std::optional<QualidadeAgua> qualidade;
    std::array<QString, 3> mensagens;
};

// Gathers the bill of a connection from its stored amounts; nothing here
// changes what the customer pays.
DadosConta MontarDadosConta(const Ligacao& ligacao, const TarifasVigentes& tarifas,
                            const FonteDadosConta& fonte, const QLocale& locale = QLocale());

} // namespace tarvelo::billing
