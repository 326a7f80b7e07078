/*
 * Checks the texts of a hypothetical bill, prices it and formats the result for display.
 * ValidarSimulacao turns the typed texts into numbers or one error, and SimularFatura loads the
 * group's tariffs and discount before passing those numbers to Simular, which does the arithmetic
 * without touching the database. TextosSimulacao then lays the result out in rows. Callers must
 * look at the validation's erro before using its parameters, which may be partly filled when a
 * check fails.
 */
#include "simulation.h"

#include "core/data/database.h"
#include "core/data/sql_query.h"
#include "group_data.h"
#include "number_format.h"
#include "rounding.h"

namespace tarvelo::billing {

namespace {

// Surrounding blanks are accepted, but empty text, decimals such as 2.5 and values beyond 64 bits
// give no number.
std::optional<qint64> numero(const QString& texto)
{
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

bool zeroOuMais(const QString& texto)
{
    // An empty field fails here too; it is not read as zero.
    const auto n = numero(texto);
    return n && *n >= 0;
}

std::vector<int> inteiros(data::Database& db, const QString& sql)
{
    data::SqlQuery q(db, sql);
    q.exec();
    std::vector<int> valores;
    while (q.next())
        valores.push_back(q.toInt(0));
    return valores;
}

} // namespace

ValidacaoSimulacao ValidarSimulacao(const EntradaSimulacao& e)
{
    using C = CampoSimulacao;
    ValidacaoSimulacao v;
    // Stores the error in v and returns a copy, so a failing check can leave the function in one
    // statement.
    const auto falha = [&v](C campo, const char* mensagem) {
        v.erro = ErroSimulacao{campo, QString::fromUtf8(mensagem)};
        return v;
    };
    if (!e.grupo)
        return falha(C::Grupo, "Selecionar grupo.");
    if (const auto dias = numero(e.diasConsumo); !dias || *dias <= 0)
        return falha(C::DiasConsumo, "Dias de consumo devem ser superior a ZERO.");
    if (!zeroOuMais(e.volume))
        return falha(C::Volume, "Volume medido deve ser superior ou igual a ZERO.");
    // Checked in the order of the window's fields.
    const struct {
        Categoria categoria;
        C campo;
        const char* mensagem;
    } economias[] = {
        {kResidencial, C::EconomiaRes, "Economias Residenciais devem ser superior ou igual a ZERO."},
        {kSocial, C::EconomiaSoc, "Economias Sociais devem ser superior ou igual a ZERO."},
        {kIndustrial, C::EconomiaInd, "Economias Industriais devem ser superior ou igual a ZERO."},
        {kComercial, C::EconomiaCom, "Economias Comerciais devem ser superior ou igual a ZERO."},
        {kPublica, C::EconomiaPub, "Economias Públicas devem ser superior ou igual a ZERO."},
        {kEntidadeAssistencial, C::EconomiaEa,
         "Economias Entidades Assistenciais devem ser superior ou igual a ZERO."},
    };
    for (const auto& check : economias)
        if (!zeroOuMais(e.economias[check.categoria]))
            return falha(check.campo, check.mensagem);
    if (!zeroOuMais(e.diasBloqueioAnterior))
        return falha(C::BloqueioAnterior,
                     "Dias de Bloqueio na tarifa anterior devem ser superior ou igual a ZERO.");
    if (!zeroOuMais(e.diasBloqueioAtual))
        return falha(C::BloqueioAtual,
                     "Dias de Bloqueio na tarifa atual devem ser superior ou igual a ZERO.");
    if (!e.desconto)
        return falha(C::Desconto, "Selecionar a sita.");

    ParametrosSimulacao& p = v.parametros;
    // The dereference relies on the table above having parsed these same texts successfully.
    for (int c = 0; c < kCategorias; ++c)
        p.economias[c] = static_cast<int>(*numero(e.economias[c]));
    // Each category may be zero alone but not all together; the error is attached to the
    // residential field.
    if (totalEconomias(p.economias) <= 0)
        return falha(C::EconomiaRes, "Total de Economias deve ser superior a ZERO.");

    p.grupo = *e.grupo;
    p.diasConsumo = static_cast<int>(*numero(e.diasConsumo));
    p.volume = *numero(e.volume);
    p.grandeConsumidor = e.grandeConsumidor;
    p.diasBloqueioAnterior = static_cast<int>(*numero(e.diasBloqueioAnterior));
    p.diasBloqueioAtual = static_cast<int>(*numero(e.diasBloqueioAtual));
    p.natureza = e.natureza;
    p.desconto = *e.desconto;
    p.dataLeitura = QDate::fromString(e.dataLeitura.trimmed(), QStringLiteral("dd/MM/yyyy"));
    // An impossible day such as 30 February also ends up here, because the parsed date is then
    // invalid.
    if (!p.dataLeitura.isValid()) {
        v.erro =
            ErroSimulacao{C::DataLeitura, QStringLiteral("'%1' não é uma data válida.").arg(e.dataLeitura)};
        return v;
    }
    return v;
}

ResultadoSimulacao Simular(const TarifasVigentes& tarifas, const std::optional<Desconto>& desconto,
                           const ParametrosSimulacao& p)
{
    qint64 volume = p.volume;
    // Longer periods are brought to 30 days, with halves rounded up: 50 units over 40 days give
    // 37.5, so 38. Periods of 30 days or fewer keep their volume.
    if (p.diasConsumo > 30)
        volume = Arredondar(static_cast<double>(volume) / p.diasConsumo * 30);
    // Nature 3 has no water and nature 1 no sewage; with other values both sides take the full
    // volume.
    const qint64 agua = p.natureza == 3 ? 0 : volume;
    const qint64 esgoto = p.natureza == 1 ? 0 : volume;
    // The period keeps the real number of days, even when the volume was scaled to 30, and starts
    // that many days before the reading.
    const PeriodoConsumo periodo{p.diasConsumo, p.diasBloqueioAnterior, p.diasBloqueioAtual,
                                 p.dataLeitura.addDays(-p.diasConsumo), p.dataLeitura};

    ResultadoSimulacao r;
    // Water and sewage are split among the categories separately, and the same splits serve both
    // the pricing and the volumes shown.
    const ConsumoPorCategoria aguaPorCategoria = RepartirPorEconomia(agua, p.economias);
    const ConsumoPorCategoria esgotoPorCategoria = RepartirPorEconomia(esgoto, p.economias);
    const PrecoLigacao preco = PrecificarLigacao(tarifas, p.grandeConsumidor, p.economias, agua, esgoto,
                                                 aguaPorCategoria, esgotoPorCategoria, periodo);
    // Only one side is filled, the large consumer or the categories; the other stays at zero, so
    // the sum below counts nothing twice.
    if (p.grandeConsumidor) {
        r.grandeConsumidor = {agua, esgoto, preco.grandeConsumidor.agua, preco.grandeConsumidor.esgoto};
    } else {
        for (int c = 0; c < kCategorias; ++c)
            r.categorias[c] = {aguaPorCategoria[c], esgotoPorCategoria[c], preco.categorias[c].agua,
                               preco.categorias[c].esgoto};
    }

    // Lines in the order the window shows them.
    std::array<LinhaSimulacao*, kCategorias + 1> linhas = {
        &r.categorias[kResidencial], &r.categorias[kSocial],  &r.categorias[kIndustrial],
        &r.categorias[kComercial],   &r.categorias[kPublica], &r.categorias[kEntidadeAssistencial],
        &r.grandeConsumidor};
    // The side that the nature excludes is cleared before adding, so neither its volume nor any
    // amount priced for it reaches the total.
    for (LinhaSimulacao* linha : linhas) {
        if (p.natureza == 1)
            linha->volumeEsgoto = 0, linha->valorEsgoto = 0;
        else if (p.natureza == 3)
            linha->volumeAgua = 0, linha->valorAgua = 0;
        r.total.volumeAgua += linha->volumeAgua;
        r.total.volumeEsgoto += linha->volumeEsgoto;
        r.total.valorAgua += linha->valorAgua;
        r.total.valorEsgoto += linha->valorEsgoto;
    }

    // The discount works on the finished totals, so it has to follow the loop. Without one the
    // reduction stays 0.
    if (desconto)
        r.reducao = CalcularDesconto(tarifas, *desconto, p.grandeConsumidor, p.economias, p.natureza,
                                     r.total.volumeAgua, r.total.total(), periodo);
    r.valorTotal = r.total.total() - r.reducao;
    return r;
}

ResultadoSimulacao SimularFatura(data::Database& db, const ParametrosSimulacao& p)
{
    data::SqlQuery referencia(
        db, QStringLiteral("select max(rt_referencia) from roteiros where rt_grupo = :grupo"));
    referencia.bind(QStringLiteral(":grupo"), p.grupo).exec();
    // An aggregate returns one row even when the group has no routes; the date is then null, and
    // default tariffs are used instead of loading any.
    referencia.next();
    const QDate mes = referencia.toDate(0);
    const TarifasVigentes tarifas = mes.isValid() ? CarregarTarifas(db, p.grupo, mes) : TarifasVigentes();
    const DadosGrupo grupo = CarregarDadosGrupo(db, p.grupo);
    // The codes offered by CodigosDeDesconto are not limited to a group, so the chosen one may be
    // absent here; the bill is then simulated without a discount.
    const auto desconto = grupo.descontos.find(p.desconto);
    return Simular(tarifas,
                   desconto == grupo.descontos.end() ? std::nullopt : std::optional(desconto->second), p);
}

std::vector<int> GruposComRoteiros(data::Database& db)
{
    return inteiros(db, QStringLiteral("select distinct rt_grupo from roteiros order by rt_grupo"));
}

std::vector<int> CodigosDeDesconto(data::Database& db)
{
    return inteiros(db, QStringLiteral("select distinct de_codigo from descontos order by de_codigo"));
}

std::array<std::array<QString, 5>, 8> TextosSimulacao(const ResultadoSimulacao& r)
{
    // This order must match kLinhasSimulacao, which differs from the array's own: Social comes
    // second here but fifth in categorias.
    const LinhaSimulacao* linhas[] = {&r.categorias[kResidencial], &r.categorias[kSocial],
                                      &r.categorias[kIndustrial],  &r.categorias[kComercial],
                                      &r.categorias[kPublica],     &r.categorias[kEntidadeAssistencial],
                                      &r.grandeConsumidor,         &r.total};
    std::array<std::array<QString, 5>, 8> textos;
    // The five texts follow kColunasSimulacao, and the formatting uses the default locale.
    for (std::size_t l = 0; l < textos.size(); ++l)
        textos[l] = {FormatarVolume(linhas[l]->volumeAgua), FormatarVolume(linhas[l]->volumeEsgoto),
                     FormatarValor(linhas[l]->valorAgua), FormatarValor(linhas[l]->valorEsgoto),
                     FormatarValor(linhas[l]->total())};
    return textos;
}

} // namespace tarvelo::billing
