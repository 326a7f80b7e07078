/*
 * Turns query rows into the fixed-width texts of the load file, one function per record type. A
 * function starts a RecordText with the type character and appends the fields in order, so the
 * sequence and widths of the calls are the layout itself and must add up to the size in
 * TamanhoRegistroCarga. Columns are found by the names that the statements in LoadQueries give
 * them. The results are optional, and the record check refuses an absent text as a blank line.
 */
#include "load_records.h"

#include "load_connection_rules.h"
#include "record_text.h"

#include "core/data/list_items.h"
#include "core/data/sql_date.h"
#include "core/lifecycle/status_codes.h"

#include <array>
#include <limits>

namespace tarvelo::load {

using namespace Qt::StringLiterals;

// Keeps "no number" apart from a real 0, which a fallback of 0 would hide. The smallest qint64
// serves as the mark, so that one value cannot be told from a missing one.
std::optional<qint64> optionalInteger(const QVariant& value)
{
    constexpr qint64 kNotANumber = std::numeric_limits<qint64>::min();
    const qint64 number = integerOr(value, kNotANumber);
    return number == kNotANumber ? std::nullopt : std::optional<qint64>(number);
}

namespace {

// Blanks around the stored flag do not matter, but upper and lower case do.
bool isFlag(const QVariant& value, const char* flag)
{
    return trimmedText(value) == QLatin1String(flag);
}

// The names of six numbered columns (prefix1 … prefix6), made once: a
// name built anew for every connection cost more than finding its column.
class Numbered {
public:
    explicit Numbered(const QString& prefix)
    {
        for (std::size_t i = 0; i < m_names.size(); ++i)
            m_names[i] = prefix + QString::number(i + 1);
    }
    // Counts from 1 to 6 like the column names; at() throws for an index outside that range.
    const QString& operator()(int i) const { return m_names.at(static_cast<std::size_t>(i - 1)); }

private:
    std::array<QString, 6> m_names;
};

} // namespace

// The widths add up to 1 + 2 + 6 for the month + 3 + 3 × 8 for the dates + 3 + 4 + 4 + 20 + 1 + 6
// + 10 = 84.
std::optional<QByteArray> RegistroCabecalho(const QueryColumns& r, const std::optional<QString>& senhaColeta)
{
    RecordText t('1');
    t.zeros(r(u"rt_grupo"_s), 2)
        .month(r(u"rt_referencia"_s))
        .zeros(r(u"rt_rota"_s), 3)
        .date(r(u"rt_data_recepcao"_s))
        .date(r(u"rt_leitura_prev"_s))
        .date(r(u"rt_data_prox_leitura"_s))
        .literal(u"826"_s)  // nature
        .literal(u"0122"_s) // company
        .zeros(r(u"ligacoes"_s), 4)
        .literal(QString(20, u'0')) // application version
        .literal(u"S"_s)            // security mark
        .literal(u"000004"_s);      // layout version
    // An absent password is marked as missing instead of being padded to ten blanks, where it
    // would look like an empty one.
    if (senhaColeta)
        t.blanks(*senhaColeta, 10);
    else
        t.missing();
    return t.text();
}

// Water and sewage share the same tier limits, so faixaFinal is written twice, after each list of
// prices. With ten tiers this makes 1 + 2 + 30 + 8 + 2 × 10 × (11 + 6) = 381.
std::optional<QByteArray> RegistroTarifa(const TabelaTarifa& tabela)
{
    RecordText t('T');
    t.zeros(tabela.categoria, 2).blanks(tabela.descricao, 30).date(tabela.dataInicial);
    for (const QVariant& price : tabela.agua)
        t.decimalOrZeros(price, 8, 3);
    for (const QVariant& limit : tabela.faixaFinal)
        t.zeros(limit, 6);
    for (const QVariant& price : tabela.esgoto)
        t.decimalOrZeros(price, 8, 3);
    for (const QVariant& limit : tabela.faixaFinal)
        t.zeros(limit, 6);
    return t.text();
}

std::optional<QByteArray> RegistroLogradouro(const QueryColumns& r)
{
    return RecordText('R').zeros(r(u"cg_cod_logradouro"_s), 4).blanks(r(u"cg_endereco"_s), 48).text();
}

std::optional<QByteArray> RegistroAgente(const QueryColumns& r)
{
    return RecordText('L').zeros(r(u"ag_codigo"_s), 3).zeros(r(u"ag_senha"_s), 4).text();
}

// A rate takes 3 + 2 digits with no room for a separator: 1 + 4 × 5 = 21.
std::optional<QByteArray> RegistroImpostos(const QueryColumns& r)
{
    RecordText t('I');
    for (const QString& rate : {u"ip_ir"_s, u"ip_csll"_s, u"ip_pis"_s, u"ip_cofins"_s})
        t.decimalOrZeros(r(rate), 3, 2);
    return t.text();
}

// The figures are written as text padded to 7 characters, not as zero-filled numbers: 1 + 8 + 7 ×
// 7 = 58.
std::optional<QByteArray> RegistroQualidade(const QueryColumns& r)
{
    RecordText t('Q');
    t.date(r(u"qa_data"_s));
    for (const QString& figure : {u"qa_turbidez"_s, u"qa_cor"_s, u"qa_cloro"_s, u"qa_fluoreto"_s, u"qa_ph"_s,
                                  u"qa_coliformes_totais"_s, u"qa_coliformes_termotolerantes"_s})
        t.blanks(r(figure), 7);
    return t.text();
}

// First gathers the values on which several fields depend, then writes the fields in layout order.
// The nature stays optional, so that a missing one is not taken for a real code when the category
// block, the calculation code and the sewage test use it.
std::optional<QByteArray> RegistroLigacao(const QueryColumns& r)
{
    const std::optional<qint64> natureza = optionalInteger(r(u"cg_natureza_ligacao"_s));
    Economias economias{};
    const QString economyColumns[] = {u"cg_economia_res"_s, u"cg_economia_com"_s, u"cg_economia_ind"_s,
                                      u"cg_economia_pub"_s, u"cg_economia_soc"_s, u"cg_economia_ea"_s};
    // The loop runs over Economias, so economyColumns needs a name for each of its entries, in the
    // same order. A missing count becomes 0.
    for (std::size_t i = 0; i < economias.size(); ++i)
        economias[i] = integerOr(r(economyColumns[i]), 0);

    // Kept in a variable because its presence decides the account code and the agency field, and
    // its value fills the bank field.
    const QVariant banco = r(u"cg_codigo_banco"_s);
    DadosCodigoConta conta;
    conta.flagEmiteConta = trimmedText(r(u"cg_flag_emite_conta"_s));
    conta.flagCalculaConta = trimmedText(r(u"cg_flag_calcula_conta"_s));
    conta.flagCalculaImposto = trimmedText(r(u"cg_flag_calcula_imposto"_s));
    conta.temBanco = !isMissing(banco);
    conta.temEntregaAlternativa = !isBlank(r(u"cg_entrega_alternativa"_s));

    RecordText t('2');
    t.zeros(r(u"cg_cod_logradouro"_s), 4)
        .zeros(r(u"cg_num_imovel"_s), 5)
        .zeros(r(u"cg_matricula"_s), 7)
        .zeros(r(u"cg_matricula_pai"_s), 7)
        .blanks(r(u"cg_cachorro"_s), 1)
        .blanks(r(u"cg_entrega_alternativa"_s), 60)
        .blanks(r(u"cg_nome"_s), 35)
        .blanks(r(u"cg_numero_hd"_s), 11)
        .blanks(r(u"cg_capacidade_hidrometro"_s), 1)
        .literal(isFlag(r(u"cg_virtual"_s), data::kSim) ? u"1"_s : u"0"_s)
        .zeros(r(u"cg_ident_consumidor"_s), 2)
        .raw(BlocoCategorias(optionalInteger(r(u"cg_categoria"_s)), natureza, economias))
        .raw(CodigoCalculo(trimmedText(r(u"cg_ident_calculo"_s)), natureza))
        .zeros(r(u"cg_setor"_s), 3)
        .blanks(r(u"cg_inscricao"_s), 16)
        .zeros(r(u"cg_sequencia"_s), 8)
        .blanks(r(u"cg_complemento"_s), 10)
        .raw(QByteArray(1, CodigoConta(conta)))
        .zeros(r(u"cg_leitura_ant"_s), 7);
    static const Numbered entrada(u"hc_entrada_"_s), referencia(u"hc_ref_"_s), consumo(u"hc_consumo_"_s),
        ocorrencia(u"hc_ocorrencia_"_s);
    for (int i = 1; i <= 6; ++i) {
        // hc_entrada_i is the sequence number of the joined history row, so it is missing when the
        // join found none, whereas a null consumption could also occur in a row that exists. The
        // 16 zeros stand in for 6 + 6 + 2 + 2 characters.
        if (isMissing(r(entrada(i)))) {
            t.literal(QString(16, u'0'));
            continue;
        }
        t.month(r(referencia(i))).zeros(r(consumo(i)), 6).zeros(r(ocorrencia(i)), 2).literal(u"00"_s);
    }
    const bool semMedidor = isBlank(r(u"cg_numero_hd"_s));
    // A missing nature equals neither value, so such a connection counts as one without sewage.
    // Together with a blank meter number this chooses 000010 instead of zeros further down.
    const bool temEsgoto = natureza == data::Natureza::AguaEsgoto || natureza == data::Natureza::Esgoto;
    t.zeros(r(u"cg_consumo_medio"_s), 6)
        .literal(isFlag(r(u"cg_flag_troca"_s), data::kSim) ? u"5"_s : u"0"_s)
        .zeros(r(u"cg_consumo_anterior"_s), 6)
        .literal(u"0"_s) // implanted
        .date(r(u"cg_data_leit_ant"_s))
        .literal(u"01"_s) // consumption situation
        .date(r(u"cg_data_vencto"_s))
        .zeros(banco, 3);
    // Without a bank the agency column is not read at all, and the field is filled with four
    // zeros.
    if (conta.temBanco)
        t.zeros(r(u"cg_agencia"_s), 4);
    else
        t.literal(u"0000"_s);
    // The de_ columns come from a left join and are null for a connection without a discount. The
    // percentage fills two fields of five digits each.
    t.literal(QString(15, u'0')) // account
        .literal(u"000000"_s)    // fixed water consumption
        .literal(semMedidor && temEsgoto ? u"000010"_s : u"000000"_s)
        .date(r(u"cg_data_instalacao_hd"_s))
        .literal(u"1"_s) // apportionment type
        .zeros(r(u"de_limite_inicial"_s), 6)
        .zeros(r(u"de_tipo_desconto"_s), 1)
        .decimalOrZeros(r(u"de_percentual"_s), 3, 2)
        .decimalOrZeros(r(u"de_percentual"_s), 3, 2)
        .blanks(r(u"cg_mensagem1"_s), 30)
        .blanks(r(u"cg_mensagem2"_s), 30)
        .zeros(r(u"cg_qtde_registros_fraude"_s), 2)
        .stored(r(u"cg_flag_cortar"_s))
        .stored(r(u"cg_flag_calcula_conta"_s))
        .stored(r(u"cg_flag_emite_conta"_s))
        .zeros(r(u"cg_dias_bloqueio_tarifa_ant"_s), 3)
        .zeros(r(u"cg_dias_bloqueio_tarifa_atual"_s), 3)
        .date(r(u"cg_data_bloqueio"_s))
        .literal(u"0000000"_s) // blocking reading
        .zeros(r(u"tamanho_conjunto"_s), 3)
        .zeros(r(u"filhos"_s), 3)
        .zeros(r(u"cg_qtde_debito_ant"_s), 3)
        .stored(r(u"cg_flag_calcula_imposto"_s));
    return t.text();
}

// Ten slots are written even when few are filled, so the length does not vary: 1 + 7 + 10 × (20 +
// 4 + 6 + 1) = 318.
std::optional<QByteArray> RegistroServicos(const QVariant& matricula, const std::array<Servico, 10>& servicos)
{
    RecordText t('4');
    t.zeros(matricula, 7);
    for (const Servico& s : servicos) {
        t.blanks(s.descricao, 20).literal(u"0000"_s).decimalOrZeros(s.valor, 4, 2);
        // An empty slot has no credit mark and is written with "N".
        if (isMissing(s.indCredito))
            t.literal(u"N"_s);
        else
            t.blanks(s.indCredito, 1);
    }
    return t.text();
}

std::optional<QByteArray> RegistroSegundaVia(const QueryColumns& r)
{
    RecordText t('D');
    t.zeros(r(u"sv_matricula"_s), 7)
        .month(r(u"sv_referencia_seg_via"_s))
        .date(r(u"sv_data_leitura"_s))
        .date(r(u"sv_data_leitura_anterior"_s))
        .date(r(u"sv_data_vencimento"_s))
        .zeros(r(u"sv_dias_consumo"_s), 3)
        .zeros(r(u"sv_leitura_atual"_s), 6)
        .zeros(r(u"sv_leitura_anterior"_s), 6)
        .zeros(r(u"sv_consumo_faturado"_s), 6)
        .zeros(r(u"sv_media"_s), 6)
        .blanks(r(u"cg_numero_hd"_s), 12);
    for (int i = 1; i <= 9; ++i) {
        // These columns carry two-digit numbers, as in sv_valor_01, unlike sv_cons_1 further down,
        // so Numbered does not fit them.
        const QString n = data::PreencherZeros(QString::number(i), 2);
        // The sign moves into the mark: 12.50 is written as 12.50 with "N", -12.50 as 12.50 with
        // "S", and 0 with "S" too. A missing value is passed on as it is, because negating it
        // would turn it into a number.
        const QVariant value = r(u"sv_valor_"_s + n);
        t.blanks(r(u"sv_servico_"_s + n), 20).literal(u"0000"_s);
        // Charges go as they are, credits (and empty slots) negated and marked.
        if (!isMissing(value) && value.toDouble() > 0)
            t.decimalOrZeros(value, 7, 2).literal(u"N"_s);
        else
            t.decimalOrZeros(isMissing(value) ? value : QVariant(-value.toDouble()), 7, 2).literal(u"S"_s);
    }
    // A tenth slot that stays empty, of the same shape as the nine above: 20 + 4 + 9 + 1 = 34
    // characters.
    t.literal(QString(20, u' ') + u"0000000000000N"_s);
    static const Numbered referencia(u"sv_ref_cons_"_s), consumo(u"sv_cons_"_s);
    for (int i = 1; i <= 6; ++i)
        t.month(r(referencia(i))).zeros(r(consumo(i)), 6);
    t.zeros(r(u"sv_ocorrencia"_s), 2)
        .blanks(r(u"sv_codigo_barras"_s), 44)
        .decimalOrZeros(r(u"sv_valor_total"_s), 11, 2);
    return t.text();
}

namespace {

// Text width of one debt line; with the 7 + 2 digits of the amount a line takes 46 characters, and
// the six lines take 276 of the record's 346.
const int kDebtText = 37;

// Needs a valid date, which the callers test first: an invalid one formats to nothing and would
// leave the bare word. March 2024 gives "REFERENCIA 03/2024".
QString referenceText(const QDate& month)
{
    return u"REFERENCIA "_s + month.toString(u"MM/yyyy"_s);
}

} // namespace

// Writes six debt lines in one of three forms: a single total for more than six debts, a line per
// item, or, when the first item has no reference, a line with the count and the total in its
// place.
std::optional<QByteArray> RegistroDebito(const QueryColumns& r, const QDate& emissao)
{
    const QString tipo = trimmedText(r(u"db_tipo"_s));
    const QVariant barras = r(u"db_codigo_barras"_s);
    const QVariant quantidade = r(u"db_qtde_debitos"_s);
    const QVariant total = r(u"db_valor_total"_s);

    RecordText t('5');
    // emissao has to be valid: an invalid date formats to an empty text, and the record would come
    // out at 338 characters and be refused.
    t.zeros(r(u"db_matricula"_s), 7).literal(emissao.toString(u"yyyyMMdd"_s));
    // A due date that cannot be read marks the record as missing instead of being replaced by
    // zeros.
    const QDate vencimento = data::dateFromSql(r(u"db_data_vencimento"_s));
    if (vencimento.isValid())
        t.literal(vencimento.toString(u"yyyyMMdd"_s));
    else
        t.missing();
    // The second digit tells whether the 44 characters at the end of the record hold a barcode.
    t.literal(tipo == QLatin1String("N") ? u"3"_s : u"1"_s).literal(isBlank(barras) ? u"0"_s : u"1"_s);

    static const Numbered referencia(u"di_referencia_"_s), valor(u"di_valor_"_s);
    // Twelve debts give "TOTALIZANDO 012 DÉBITOS" with the total amount, followed by five empty
    // lines. Six debts still fit the lines and take the other branch, as does a missing count,
    // which is treated as 0.
    if (integerOr(quantidade, 0) > 6) {
        t.blanks(u"TOTALIZANDO "_s + data::PreencherZeros(QString::number(integerOr(quantidade, 0)), 3) +
                     u" DÉBITOS"_s,
                 kDebtText)
            .decimalOrZeros(total, 7, 2);
        // Nine zeros match the 7 + 2 digits of an amount, so an empty line is as long as a filled
        // one.
        for (int i = 2; i <= 6; ++i)
            t.blanks(QVariant(), kDebtText).literal(QString(9, u'0'));
    } else {
        const QDate first = data::dateFromSql(r(referencia(1)));
        if (first.isValid()) {
            t.blanks(referenceText(first), kDebtText).decimalOrZeros(r(valor(1)), 7, 2);
        } else {
            // The count is part of the sentence that follows, so without it the record is marked
            // as missing.
            if (isMissing(quantidade))
                t.missing();
            t.blanks(u"TOTAL DE "_s + trimmedText(quantidade) + u" DEBITOS EM ABERTO"_s, kDebtText)
                .decimal(total, 7, 2);
        }
        for (int i = 2; i <= 6; ++i) {
            const QDate month = data::dateFromSql(r(referencia(i)));
            const QString text = !month.isValid() ? QString()
                                 : i < 6          ? referenceText(month)
                                                  : u"OUTRAS REFERÊNCIAS"_s;
            t.blanks(text, kDebtText).decimalOrZeros(r(valor(i)), 7, 2);
        }
    }
    t.blanks(barras, 44);
    return t.text();
}

std::optional<QByteArray> RegistroOcorrencia(const QueryColumns& r)
{
    const QVariant mensagem = r(u"oc_mensagem"_s);
    RecordText t('7');
    t.zeros(r(u"oc_codigo"_s), 2)
        .blanks(r(u"oc_descricao"_s), 30)
        .literal(u"A"_s) // anomaly group
        .raw(CodigoLeituraCalculo(optionalInteger(r(u"oc_acesso"_s)), optionalInteger(r(u"oc_calculo"_s))));
    // A null message flag becomes "0" rather than a blank; a stored one is written as it stands,
    // in one character.
    if (isMissing(mensagem))
        t.literal(u"0"_s);
    else
        t.blanks(mensagem, 1);
    return t.text();
}

// Gives 1 + 3 × 60 = 181 characters. The line count that belongs to this record is not added here,
// and the size check is made without it.
std::optional<QByteArray> RegistroMensagens(const QueryColumns& r)
{
    return RecordText('9')
        .blanks(r(u"mg_descricao1"_s), 60)
        .blanks(r(u"mg_descricao2"_s), 60)
        .blanks(r(u"mg_descricao3"_s), 60)
        .text();
}

} // namespace tarvelo::load
