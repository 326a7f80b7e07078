#pragma once

#include "emission_selection.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace tarvelo::data {
class Database;
}

namespace tarvelo::reports {

struct Lancamento {
    QString texto;
    std::optional<double> valor;
};

struct MesHistorico {
    QDate referencia;
    std::optional<qint64> consumo;
    QString ocorrencia;
};

// The water-quality box: the month's sample results beside their limits.
struct QualidadeImpressa {
    QDate data;
    QString ph, cor, turbidez, cloro, fluoreto, coliformesTotais, coliformesTermotolerantes;
};

// One bill or second copy as its page shows it.
struct FaturaImpressa {
    bool segundaVia = false;
    int grupo = 0, rota = 0, sequencia = 0, matricula = 0;
    QDate referencia, vencimento;
    QDate referenciaSegundaVia; // the month the copy is of
    QString nome, endereco, numImovel, complemento, entregaAlternativa, inscricao, numeroHd, natureza;
    std::array<int, 6> economias{}; // res, com, ind, pub, soc, ea
    std::optional<qint64> consumoMedio, leituraAnterior, leituraAtual, consumo, diasConsumo;
    QDate dataLeituraAnterior, dataLeitura, proximaLeitura;
    QString ocorrencia;
    std::vector<Lancamento> lancamentos; // only the lines with a text or a value
    double total = 0;
    QString barra;          // 44 digits
    QString linhaDigitavel; // empty on a second copy, which brings only the barcode
    QStringList mensagensBarra, mensagens;
    std::vector<MesHistorico> historico;
    std::array<QString, 4> titulosQuadro;
    std::vector<std::array<QString, 4>> quadro; // tariff box rows in use, already as text
    std::optional<QualidadeImpressa> qualidade;
};

// One debt notice or notification letter.
struct CartaDebito {
    bool notificacao = false;
    QString tipoDocumento; // "AVISO DE DÉBITO" / "NOTIFICAÇÃO DE DÉBITO"
    int grupo = 0, rota = 0, sequencia = 0, matricula = 0;
    QDate referencia, dataCarga, vencimento;
    QString nome, endereco, numImovel, complemento, inscricao, numeroHd;
    std::array<int, 6> economias{};
    int quantidadeDebitos = 0;
    double total = 0;
    std::vector<std::pair<QString, double>> debitos; // "Referência: MM/yyyy", value
    QString barra;
};

// Streams the selected documents in print order, one at a time, so a group
// of any size prints in little memory. The callback must not use the database.
int LerFaturas(data::Database& db, const SelecaoEmissao& selecao,
               const std::function<void(const FaturaImpressa&)>& cada);
int LerSegundasVias(data::Database& db, const SelecaoEmissao& selecao,
                    const std::function<void(const FaturaImpressa&)>& cada);
int LerCartasDebito(data::Database& db, Documento documento, const SelecaoEmissao& selecao,
                    const std::function<void(const CartaDebito&)>& cada);

} // namespace tarvelo::reports
