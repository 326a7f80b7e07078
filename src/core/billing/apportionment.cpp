/*
 * Shares a set's consumption between a parent connection and its children. SomarConjunto reduces
 * the member rows to totals and picks the parent's number, code and economies; RatearConjunto
 * chooses a rule by that code, changes the loaded rows in place and lists the rows to be written.
 * Nothing is saved here, and RatearConjunto does not look at the status, so ConjuntoPronto has to
 * be asked first.
 */
#include "apportionment.h"

#include "core/lifecycle/status_codes.h"

#include "billing_error.h"
#include "rounding.h"

#include <algorithm>

namespace tarvelo::billing {

namespace {

bool linhaDePai(const Ligacao& l)
{
    return l.matriculaPai == 0 || l.matriculaPai == l.matricula;
}

qint64 cotaPorEconomia(qint64 consumo, int economiasPai)
{
    if (economiasPai == 0)
        throw ErroFuncao(QStringLiteral("CalcularRateio"), QStringLiteral("Divisão por zero"));
    // The cast keeps the fraction for Arredondar: 11 over 4 is 2.75 there, where integer division
    // would already have cut it to 2.
    return Arredondar(static_cast<double>(consumo) / economiasPai);
}

} // namespace

// The pointer goes into linhas and is only good until that vector is resized; nullptr means no row
// has the number.
Ligacao* Conjunto::linha(int numero)
{
    const auto it = std::find_if(linhas.begin(), linhas.end(),
                                 [numero](const Ligacao& l) { return l.matricula == numero; });
    return it == linhas.end() ? nullptr : &*it;
}

TotaisConjunto SomarConjunto(const Conjunto& conjunto)
{
    TotaisConjunto t;
    for (const Ligacao& l : conjunto.linhas) {
        // With matriculaPai 0 only the connection itself belongs, even if loaded rows name it as
        // their parent.
        if (!conjunto.pertence(l))
            continue;
        if (linhaDePai(l)) {
            t.consumoPai += l.consumoAjustado;
            t.consumoEsgPai += l.consumoAjustadoEsg;
            // Without a parent row identPai stays -1 and matriculaPai 0.
            t.identPai = std::max(t.identPai, l.identConsumidor);
            t.matriculaPai = std::max(t.matriculaPai, l.matricula);
            t.economiasPai = std::max(t.economiasPai, totalEconomias(l.economias));
        } else {
            t.consumoFilhos += l.consumoAjustado;
            t.consumoEsgFilhos += l.consumoAjustadoEsg;
            t.consumoMedido += l.consumoMedido;
            t.consumoMedidoEsg += l.consumoMedidoEsg;
        }
    }
    return t;
}

bool ConjuntoPronto(const Conjunto& conjunto)
{
    return std::none_of(conjunto.linhas.begin(), conjunto.linhas.end(), [&](const Ligacao& l) {
        return conjunto.pertence(l) && l.status != data::ConnectionStatus::ACalcular &&
               l.status != data::ConnectionStatus::Concluida;
    });
}

std::vector<GravacaoRateio> RatearConjunto(Conjunto& conjunto, bool copiarFlags)
{
    using Tipo = GravacaoRateio::Tipo;
    // Taken before any row changes, because the rules below overwrite consumptions summed here.
    const TotaisConjunto t = SomarConjunto(conjunto);
    std::vector<Ligacao*> filhos;
    for (Ligacao& l : conjunto.linhas)
        if (l.matriculaPai == t.matriculaPai && !l.principal())
            filhos.push_back(&l);
    Ligacao* pai = conjunto.linha(t.matriculaPai);

    std::vector<GravacaoRateio> gravacoes;
    const auto zerarRateado = [&](Ligacao* l) {
        if (!l)
            return;
        l->consumoRateado = l->consumoRateadoEsg = 0;
        gravacoes.push_back({Tipo::Rateado, l->matricula});
    };

    switch (t.identPai) {
    case 1:
    case 4:
        zerarRateado(pai);
        break;
    case 2: {
        // Both quotas are worked out before the first row is touched, so a throw leaves the set as
        // loaded. With 60 over 6 economies a is 10, and a child with 2 economies gets 20.
        const qint64 a = cotaPorEconomia(t.consumoPai, t.economiasPai);
        const qint64 b = cotaPorEconomia(t.consumoEsgPai, t.economiasPai);
        zerarRateado(pai);
        for (Ligacao* filho : filhos) {
            const int economias = totalEconomias(filho->economias);
            filho->consumoRateado = filho->consumoRateadoEsg = 0;
            filho->consumoAjustado = a * economias;
            filho->consumoAjustadoEsg = b * economias;
            filho->leituraReal = pai ? pai->leituraReal : std::nullopt;
            filho->leituraAjustada = pai ? pai->leituraAjustada : std::nullopt;
            filho->ocorrencia = pai ? pai->ocorrencia : std::nullopt;
            if (copiarFlags) {
                filho->flagLido = pai ? pai->flagLido : QString();
                filho->flagFaturado = pai ? pai->flagFaturado : QString();
            }
            gravacoes.push_back({Tipo::RepasseDoPai, filho->matricula, copiarFlags});
        }
        break;
    }
    case 3:
    case 8:
        // Children lose only their apportioned shares and keep their own consumption; the parent
        // takes the sum, so 12 and 8 give it 20.
        for (Ligacao* filho : filhos)
            zerarRateado(filho);
        if (pai) {
            pai->consumoRateado = pai->consumoRateadoEsg = 0;
            pai->consumoAjustado = t.consumoFilhos;
            pai->consumoAjustadoEsg = t.consumoEsgFilhos;
            pai->consumoMedido = t.consumoMedido;
            pai->consumoMedidoEsg = t.consumoMedidoEsg;
            gravacoes.push_back({Tipo::SomaDosFilhos, pai->matricula});
        }
        break;
    case 9: {
        // Shares what the parent consumed beyond its children: 100 less 70, over 6 economies, is
        // 5. Each child stores this quota per economy, not multiplied by its own economies as
        // under code 2.
        const qint64 z = cotaPorEconomia(t.consumoPai - t.consumoFilhos, t.economiasPai);
        const qint64 y = cotaPorEconomia(t.consumoEsgPai - t.consumoEsgFilhos, t.economiasPai);
        zerarRateado(pai);
        for (Ligacao* filho : filhos) {
            filho->consumoRateado = z;
            filho->consumoRateadoEsg = y;
            gravacoes.push_back({Tipo::Rateado, filho->matricula});
        }
        break;
    }
    default:
        // Also reached with -1, when the set has no parent row.
        throw ErroFuncao(QStringLiteral("CalcularRateio"), QString::number(t.identPai));
    }
    return gravacoes;
}

} // namespace tarvelo::billing
