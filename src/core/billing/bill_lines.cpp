/*
 * Fills the numbered lines of a bill in a fixed order, with a counter marking the next free one.
 */
#include "bill_lines.h"

namespace tarvelo::billing {

std::array<LinhaConta, kLinhasConta> LinhasConta(const ValoresConta& valores,
                                                 std::span<const ServicoCobrado> servicos)
{
    std::array<LinhaConta, kLinhasConta> linhas;
    int usadas = 0;
    // `sinal` is how a folded amount counts in the ninth line: charges add, deductions subtract.
    const auto acrescentar = [&](const QString& texto, double valor, int sinal) {
        // The negated test also drops an amount that is not a number.
        if (!(valor > 0))
            return;
        if (usadas < kLinhasConta) {
            linhas[usadas++] = {texto, valor};
            return;
        }
        // Reached from the tenth amount on: a ninth line holding 30 becomes 42 after a further 12,
        // and its own text is replaced.
        LinhaConta& nona = linhas[kLinhasConta - 1];
        nona.texto = QStringLiteral("SERVIÇOS DIVERSOS");
        nona.valor += sinal * valor;
    };
    acrescentar(QStringLiteral("ÁGUA"), valores.agua, 1);
    acrescentar(QStringLiteral("ESGOTO"), valores.esgoto, 1);
    acrescentar(QStringLiteral("REDUÇÃO"), valores.devolucao, -1);
    acrescentar(QStringLiteral("CRÉDITO"), valores.credito, -1);
    acrescentar(QStringLiteral("RETENÇÃO DE IMPOSTOS"), valores.impostos(), -1);
    // A zero service total hides the whole list of services.
    if (valores.servico > 0)
        for (const ServicoCobrado& s : servicos)
            acrescentar(s.descricao, s.valor, 1);
    return linhas;
}

} // namespace tarvelo::billing
