#pragma once

#include "bill_calculation.h"
#include "categories.h"
#include "tariff.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace tarvelo::data {
class Database;
}

namespace tarvelo::billing {

// A hypothetical bill as the operator types it.
struct EntradaSimulacao {
    std::optional<int> grupo;
    QString diasConsumo = QStringLiteral("30");
    QString volume;
    std::array<QString, kCategorias> economias{"0", "0", "0", "0", "0", "0"}; // res, com, ind, pub, soc, ea
    bool grandeConsumidor = false;
    QString dataLeitura; // dd/MM/yyyy
    QString diasBloqueioAnterior = QStringLiteral("0");
    QString diasBloqueioAtual = QStringLiteral("0");
    int natureza = 2;
    std::optional<int> desconto;
};

// The input field a validation message is about.
enum class CampoSimulacao {
    Grupo,
    DiasConsumo,
    Volume,
    EconomiaRes,
    EconomiaCom,
    EconomiaInd,
    EconomiaPub,
    EconomiaSoc,
    EconomiaEa,
    BloqueioAnterior,
    BloqueioAtual,
    Desconto,
    DataLeitura
};

struct ErroSimulacao {
    CampoSimulacao campo;
    QString mensagem;
};

// The simulation's input once checked.
struct ParametrosSimulacao {
    int grupo = 0;
    int diasConsumo = 30;
    qint64 volume = 0;
    Economias economias{};
    bool grandeConsumidor = false;
    QDate dataLeitura;
    int diasBloqueioAnterior = 0;
    int diasBloqueioAtual = 0;
    int natureza = 2;
    int desconto = 0;
};

// The first failing check, in the order the operator meets them, or the
// checked parameters.
struct ValidacaoSimulacao {
    std::optional<ErroSimulacao> erro;
    ParametrosSimulacao parametros;
};
ValidacaoSimulacao ValidarSimulacao(const EntradaSimulacao& entrada);

struct LinhaSimulacao {
    qint64 volumeAgua = 0;
    qint64 volumeEsgoto = 0;
    double valorAgua = 0;
    double valorEsgoto = 0;
    double total() const { return valorAgua + valorEsgoto; }
};

struct ResultadoSimulacao {
    std::array<LinhaSimulacao, kCategorias> categorias; // res, com, ind, pub, soc, ea
    LinhaSimulacao grandeConsumidor;
    LinhaSimulacao total;
    double reducao = 0;
    double valorTotal = 0;
};

// Prices a hypothetical bill: no minimum, services, credits or taxes.
ResultadoSimulacao Simular(const TarifasVigentes& tarifas, const std::optional<Desconto>& desconto,
                           const ParametrosSimulacao& parametros);

// The same over the group's latest reference month, its tariffs and the
// chosen discount; writes nothing.
ResultadoSimulacao SimularFatura(data::Database& db, const ParametrosSimulacao& parametros);

// How the window and the command line lay the result out: these rows, these
// columns, and the formatted texts of each row in the same order.
inline const std::array<QString, 8> kLinhasSimulacao = {
    QStringLiteral("Residencial"),       QStringLiteral("Social"),  QStringLiteral("Industrial"),
    QStringLiteral("Comercial"),         QStringLiteral("Pública"), QStringLiteral("Entidades Assistenciais"),
    QStringLiteral("Grande Consumidor"), QStringLiteral("Total")};
inline const std::array<QString, 5> kColunasSimulacao = {
    QStringLiteral("Volume Água"), QStringLiteral("Volume Esgoto"), QStringLiteral("Valor Água"),
    QStringLiteral("Valor Esgoto"), QStringLiteral("Total")};
std::array<std::array<QString, 5>, 8> TextosSimulacao(const ResultadoSimulacao& r);

// What the simulation window offers: the groups with routes and the discount codes.
std::vector<int> GruposComRoteiros(data::Database& db);
std::vector<int> CodigosDeDesconto(data::Database& db);

} // namespace tarvelo::billing
