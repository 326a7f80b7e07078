#pragma once

#include "core/billing/categories.h"
#include "support/test_database.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace tarvelo::billing::test {

// One connection of group 1, May 2007, as the return leaves it.
struct NovaLigacao {
    int matricula = 1;
    int rota = 1;
    int pai = 0;
    int ident = 1;
    int categoria = 1;
    int natureza = 2;
    Economias economias{1, 0, 0, 0, 0, 0};
    int desconto = 0;
    QString calculaConta = QStringLiteral("S");
    QString calculaImposto = QStringLiteral("N");
    QString emiteConta = QStringLiteral("S");
    int bancoDebito = 0;
    int agenciaDebito = 0;
    QString mensagem1 = QStringLiteral("MENSAGEM DA LIGACAO");
    int status = 1;
    qint64 ajustado = 15;
    std::optional<qint64> ajustadoEsgoto; // the water consumption when not given
    qint64 medido = 15;
    qint64 rateado = 0;
    std::optional<qint64> leituraReal = 1015;
    std::optional<qint64> ocorrencia = 71;
    QString calculada = QStringLiteral("N");
    QString faturado = QStringLiteral("S");
    QString lido = QStringLiteral("S");
    int diasConsumo = 30;
};

inline const QDate kReferencia(2007, 5, 1);
inline const QDate kLeituraAnterior(2007, 4, 20);
inline const QDate kLeitura(2007, 5, 20);
inline const QDate kVencimento(2007, 6, 20);

// A database with the code descriptions installed and helpers that write
// small fixtures of the group's tables.
class BillingDatabaseTest : public tarvelo::test::DatabaseTest {
protected:
    void SetUp() override;

    void inserir(const NovaLigacao& ligacao);
    // One tier of group 1's tariff for May 2007.
    void tarifa(int categoria, const QDate& inicio, int sequencia, int de, int ate, double agua,
                double esgoto);
    // The tariffs of standard_tariffs.h.
    void tarifasPadrao();
    void servico(int matricula, int sequencia, const QString& descricao, double valor,
                 const QString& credito);

    QVariant coluna(const QString& coluna, int matricula, const QString& tabela = QStringLiteral("descarga"));
};

} // namespace tarvelo::billing::test
