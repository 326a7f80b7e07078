#include "route_balancing.h"

#include <algorithm>
#include <map>

namespace tarvelo::planning {

namespace {

// The connections between two allowed cuts: what no route may split.
struct Bloco {
    int inicio = 0; // index of its first connection
    int ligacoes = 0;
    bool mudaDeRua = true; // it starts on another street than the block before it
};

std::vector<Bloco> blocosInseparaveis(const std::vector<LigacaoParaCorte>& l)
{
    const int n = static_cast<int>(l.size());
    // A set forbids every cut between its first and its last member.
    std::map<int, std::pair<int, int>> extensao;
    for (int i = 0; i < n; ++i)
        if (l[i].matriculaPai > 0) {
            auto [it, novo] = extensao.try_emplace(l[i].matriculaPai, i, i);
            if (!novo)
                it->second.second = i;
        }
    std::vector<int> abertos(n + 1, 0);
    for (const auto& [pai, faixa] : extensao) {
        ++abertos[faixa.first + 1];
        --abertos[faixa.second + 1];
    }
    std::vector<Bloco> blocos;
    int dentroDeConjunto = 0;
    for (int i = 0; i < n; ++i) {
        dentroDeConjunto += abertos[i];
        const bool corte = i == 0 || (dentroDeConjunto == 0 && l[i].sequencia != l[i - 1].sequencia);
        if (corte)
            blocos.push_back({i, 0, i == 0 || l[i].logradouro != l[i - 1].logradouro});
        ++blocos.back().ligacoes;
    }
    return blocos;
}

// soma[b] = connections of the blocks before block b.
std::vector<int> somas(const std::vector<Bloco>& blocos)
{
    std::vector<int> soma(blocos.size() + 1, 0);
    for (std::size_t b = 0; b < blocos.size(); ++b)
        soma[b + 1] = soma[b] + blocos[b].ligacoes;
    return soma;
}

// The block after the longest run from `b` that fits in `limite`.
int alcance(const std::vector<int>& soma, int b, int limite)
{
    return int(std::upper_bound(soma.begin() + b + 1, soma.end(), soma[b] + limite) - soma.begin()) - 1;
}

// The fewest routes of at most `limite` connections (filling each in turn is optimal).
int rotasNecessarias(const std::vector<int>& soma, int limite)
{
    const int blocos = int(soma.size()) - 1;
    int rotas = 0;
    for (int b = 0; b < blocos; b = alcance(soma, b, limite))
        ++rotas;
    return rotas;
}

QString recusaBlocoGrande(const std::vector<LigacaoParaCorte>& l, const Bloco& bloco, int maximo)
{
    const LigacaoParaCorte& primeira = l[bloco.inicio];
    const LigacaoParaCorte& ultima = l[bloco.inicio + bloco.ligacoes - 1];
    return QStringLiteral("As ligações das sequências %1 a %2 não podem ser separadas (um conjunto ou uma "
                          "mesma sequência) e somam %3, mais que o máximo de %4 por rota.")
        .arg(primeira.sequencia)
        .arg(ultima.sequencia)
        .arg(bloco.ligacoes)
        .arg(maximo);
}

} // namespace

PlanoDeRotas EquilibrarRotas(std::vector<LigacaoParaCorte> ligacoes, int maximo)
{
    PlanoDeRotas plano;
    if (ligacoes.empty() || maximo < 1)
        return plano;
    std::stable_sort(ligacoes.begin(), ligacoes.end(), [](const auto& a, const auto& b) {
        return std::pair(a.sequencia, a.matricula) < std::pair(b.sequencia, b.matricula);
    });
    const std::vector<Bloco> blocos = blocosInseparaveis(ligacoes);
    int maiorBloco = 0;
    for (const Bloco& b : blocos) {
        if (b.ligacoes > maximo) {
            plano.resultado = data::OperationResult::failure(recusaBlocoGrande(ligacoes, b, maximo));
            return plano;
        }
        maiorBloco = std::max(maiorBloco, b.ligacoes);
    }
    const std::vector<int> soma = somas(blocos);
    const int quantos = int(blocos.size());
    const int rotas = rotasNecessarias(soma, maximo);

    // The smallest limit that still needs no more routes.
    int menor = std::max(maiorBloco, (soma.back() + rotas - 1) / rotas), maior = maximo;
    while (menor < maior) {
        const int meio = (menor + maior) / 2;
        if (rotasNecessarias(soma, meio) <= rotas)
            maior = meio;
        else
            menor = meio + 1;
    }
    const int limite = menor;

    // restantes[b]: routes needed from block b on under that limit.
    std::vector<int> restantes(quantos + 1, 0);
    for (int b = quantos - 1; b >= 0; --b)
        restantes[b] = 1 + restantes[alcance(soma, b, limite)];

    // Each route ends as late as it may, or at the latest change of street
    // that still leaves the rest coverable by the routes left.
    for (int inicio = 0, rota = 1; inicio < quantos; ++rota) {
        const int ultimoFim = alcance(soma, inicio, limite);
        int fim = ultimoFim;
        for (int f = ultimoFim; f > inicio; --f)
            if (restantes[f] <= rotas - rota && (f == quantos || blocos[f].mudaDeRua)) {
                fim = f;
                break;
            }
        const int primeira = blocos[inicio].inicio;
        const int depois = fim == quantos ? int(ligacoes.size()) : blocos[fim].inicio;
        plano.rotas.push_back(
            {ligacoes[primeira].sequencia, ligacoes[depois - 1].sequencia, depois - primeira});
        inicio = fim;
    }
    return plano;
}

} // namespace tarvelo::planning
