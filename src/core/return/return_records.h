#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tarvelo::retorno {

// What the caller expects of a return file: the route it asked for and the
// route's stored reference month.
struct ReturnExpectation {
    int grupo = 0;
    int rota = 0;
    QDate referencia; // any day of the month
};

// The header ("1") once its group, route and reference passed.
struct ReturnHeader {
    int grupo = 0;
    int rota = 0;
    QString referencia;                // "yyyyMM" as written
    int maleta = 0;                    // collector number
    bool digitosVerificadores = false; // every line ends with its check digit
};

// A connection result ("A"), its numbers validated. Names follow the
// `descarga` columns that receive them.
struct RegistroA {
    qint64 linha = 0;
    int matricula = 0;
    QString matriculaTexto; // as written, for messages
    int leituraAjustada = 0;
    int leituraReal = 0;
    int consumoAjustado = 0;
    int consumoAjustadoEsg = 0;
    int consumoRateado = 0;
    int consumoRateadoEsg = 0;
    int situacaoConsumo = 0;
    int diasConsumo = 0;
    int ocorrencia = 0;
    std::optional<int> ocorrencia2; // none when the field is below 1
    QString flagCalculada;
    QString flagEmitida;
    QString flagCortado;
    double valorAgua = 0;
    double valorEsgoto = 0;
    double valorServico = 0;
    double valorSaldoCredito = 0;
    double valorDevolucao = 0;
    double valorSaldoDebito = 0;
    double valorIr = 0;
    double valorCsll = 0;
    double valorPis = 0;
    double valorCofins = 0;
    int leituraAgente = 0;
    int formaEntrega = 0;
    QDateTime dataLeitura; // a date of zeros reads 1 January 1900, an impossible time 00:00:00
    int vias = 0;
    bool aviso = false;            // a debt notice was delivered
    QList<QDate> segundasVias;     // months of the second copies issued, first day
    QDateTime emissaoSegundasVias; // when they were issued (valid when there are any)
    int motivoNaoFaturamento = 0;
    int agente = 0;
    bool fraude = false; // occurrence or second occurrence 21
    bool lido = false;   // the reading was taken
};

// One cadastral change of a "B" record.
struct AlteracaoCadastral {
    int tipo = 0;
    QString descricao;
};

// Cadastral changes ("B"), taken from the cleaned line.
struct RegistroB {
    qint64 linha = 0;
    int matricula = 0; // 0 for a connection found in the field
    QList<AlteracaoCadastral> alteracoes;
    int agente = 0;     // set when there are changes
    QDateTime dataHora; // set when there are changes
};

// The totals record ("9"), its count already checked.
struct Registro9 {
    qint64 linha = 0;
    qint64 contagem = 0;
};

} // namespace tarvelo::retorno
