/*
 * Turns the results of field work into rows of named columns, and such rows back into results. A
 * RegistroA is spread over a movement row, occurrence and invoice rows, and optional tax and
 * notice rows that start from the same key; the reverse function folds them together again. A
 * RegistroB becomes one row per registration change. Writers and readers share no column list, so
 * a column renamed or a flag changed on one side must be changed on the other as well.
 */
#include "field_results.h"

#include "core/data/sql_date.h"
#include "movement_keys.h"

namespace tarvelo::online {

using retorno::RegistroA;
using retorno::RegistroB;

namespace {

QString flag(bool on)
{
    return on ? QStringLiteral("S") : QStringLiteral("N");
}

// A value that is null or not a number reads as 0, so the caller cannot tell it from a stored
// zero.
int inteiro(const LinhaTrv& linha, const char* coluna)
{
    return linha.value(QLatin1String(coluna)).toInt();
}

// An absent row reads as 0.0, which mirrors the writer: it leaves the tax row out when all four
// taxes are zero.
double valor(const std::optional<LinhaTrv>& linha, const char* coluna)
{
    return linha ? linha->value(QLatin1String(coluna)).toDouble() : 0.0;
}

QDateTime dataHora(const LinhaTrv& linha, const char* coluna)
{
    return data::dateTimeFromSql(linha.value(QLatin1String(coluna)));
}

} // namespace

LinhasDeCampo LinhasDoRegistroA(const RegistroA& a, int seqRoteiro, const QString& codReferencia)
{
    // Each row below starts as a copy of these two key columns, which tie the rows of one
    // connection together.
    const LinhaTrv chave{{QStringLiteral("seq_roteiro"), seqRoteiro},
                         {QStringLiteral("seq_matricula"), a.matricula}};
    LinhasDeCampo linhas;
    linhas.movimento = chave;
    linhas.movimento.insert({
        {QStringLiteral("cod_referencia"), codReferencia},
        {QStringLiteral("cod_agente"), a.agente},
        {QStringLiteral("seq_tipo_entrega"), a.formaEntrega},
        {QStringLiteral("dat_leitura"), a.dataLeitura},
        {QStringLiteral("val_leitura_real"), a.leituraReal},
        {QStringLiteral("val_leitura_atribuida"), a.leituraAjustada},
        {QStringLiteral("val_leitura_agente"), a.leituraAgente},
        {QStringLiteral("val_consumo_atribuido"), a.consumoAjustado},
        {QStringLiteral("val_consumo_atribuido_esg"), a.consumoAjustadoEsg},
        {QStringLiteral("val_consumo_rateado"), a.consumoRateado},
        {QStringLiteral("val_consumo_rateado_esg"), a.consumoRateadoEsg},
        {QStringLiteral("ind_situacao_consumo"), a.situacaoConsumo},
        {QStringLiteral("val_dias_consumo"), a.diasConsumo},
        {QStringLiteral("ind_fatura_calculada"), a.flagCalculada},
        {QStringLiteral("ind_fatura_emitida"), a.flagEmitida},
        {QStringLiteral("ind_cortado"), a.flagCortado},
        {QStringLiteral("ind_lido"), flag(a.lido)},
        {QStringLiteral("val_vias"), a.vias},
        {QStringLiteral("ind_motivo_nao_faturamento"), a.motivoNaoFaturamento},
    });

    // The order number is what lets the reader tell the first occurrence from the second, since
    // both rows carry the same key and reference.
    const auto ocorrencia = [&](int ordem, int codigo) {
        LinhaTrv linha = chave;
        linha.insert({{QStringLiteral("cod_referencia"), codReferencia},
                      {QStringLiteral("seq_ocorrencia"), ordem},
                      {QStringLiteral("cod_ocorrencia"), codigo}});
        linhas.ocorrencias << linha;
    };
    // The first occurrence is written whatever its code, zero included; the second only when the
    // record has one. There are thus one or two rows.
    ocorrencia(1, a.ocorrencia);
    if (a.ocorrencia2)
        ocorrencia(2, *a.ocorrencia2);

    const double contas[] = {a.valorAgua,         a.valorEsgoto,    a.valorServico,
                             a.valorSaldoCredito, a.valorDevolucao, a.valorSaldoDebito};
    // Either condition is enough: a calculated invoice whose amounts are all zero still gets its
    // row, and so does a single non-zero credit on a record not flagged as calculated.
    const bool temConta =
        a.flagCalculada == QLatin1String("S") ||
        std::any_of(std::begin(contas), std::end(contas), [](double v) { return v != 0.0; });
    if (temConta) {
        LinhaTrv fatura = chave;
        // The invoiced value sums water, sewage and services only: 30 + 20 + 5 gives 55. Credit,
        // refund and debit balance stay in their own columns and do not change it.
        fatura.insert({
            {QStringLiteral("cod_referencia"), codReferencia},
            {QStringLiteral("ind_segunda_via"), flag(false)},
            {QStringLiteral("dat_emissao"), a.dataLeitura},
            {QStringLiteral("val_valor_faturado"), a.valorAgua + a.valorEsgoto + a.valorServico},
            {QStringLiteral("val_valor_agua"), a.valorAgua},
            {QStringLiteral("val_valor_esgoto"), a.valorEsgoto},
            {QStringLiteral("val_valor_servico"), a.valorServico},
            {QStringLiteral("val_saldo_credito"), a.valorSaldoCredito},
            {QStringLiteral("val_devolucao"), a.valorDevolucao},
            {QStringLiteral("val_saldo_debito"), a.valorSaldoDebito},
        });
        linhas.faturas << fatura;
    }
    // Each second copy goes under the reference of its own month, not under codReferencia, and
    // carries no amounts. The "S" flag keeps it apart from the current invoice in the same list.
    for (const QDate& mes : a.segundasVias) {
        LinhaTrv copia = chave;
        copia.insert({{QStringLiteral("cod_referencia"), CodigoReferencia(mes)},
                      {QStringLiteral("ind_segunda_via"), flag(true)},
                      {QStringLiteral("dat_emissao"), a.emissaoSegundasVias}});
        linhas.faturas << copia;
    }
    // One non-zero tax writes all four columns, so the others are stored as explicit zeros.
    if (a.valorIr != 0.0 || a.valorCsll != 0.0 || a.valorPis != 0.0 || a.valorCofins != 0.0) {
        LinhaTrv impostos = chave;
        impostos.insert({{QStringLiteral("val_ir"), a.valorIr},
                         {QStringLiteral("val_csll"), a.valorCsll},
                         {QStringLiteral("val_pis"), a.valorPis},
                         {QStringLiteral("val_cofins"), a.valorCofins}});
        linhas.impostos = impostos;
    }
    // The reader takes the mere presence of this row as the notice; the delivery date is not read
    // back.
    if (a.aviso) {
        LinhaTrv aviso = chave;
        aviso.insert(QStringLiteral("dat_entrega"), a.dataLeitura);
        linhas.aviso = aviso;
    }
    return linhas;
}

// Starts from a default record, so whatever the rows do not supply keeps its default. The total
// invoiced value is not read, being only the sum of three amounts that are.
RegistroA RegistroADasLinhas(const LinhasDeCampo& linhas)
{
    const LinhaTrv& m = linhas.movimento;
    RegistroA a;
    a.matricula = inteiro(m, "seq_matricula");
    // No column holds the text form, so it is made again from the number, without padding.
    a.matriculaTexto = QString::number(a.matricula);
    a.agente = inteiro(m, "cod_agente");
    a.formaEntrega = inteiro(m, "seq_tipo_entrega");
    a.dataLeitura = dataHora(m, "dat_leitura");
    a.leituraReal = inteiro(m, "val_leitura_real");
    a.leituraAjustada = inteiro(m, "val_leitura_atribuida");
    a.leituraAgente = inteiro(m, "val_leitura_agente");
    a.consumoAjustado = inteiro(m, "val_consumo_atribuido");
    a.consumoAjustadoEsg = inteiro(m, "val_consumo_atribuido_esg");
    a.consumoRateado = inteiro(m, "val_consumo_rateado");
    a.consumoRateadoEsg = inteiro(m, "val_consumo_rateado_esg");
    a.situacaoConsumo = inteiro(m, "ind_situacao_consumo");
    a.diasConsumo = inteiro(m, "val_dias_consumo");
    a.flagCalculada = m.value(QStringLiteral("ind_fatura_calculada")).toString();
    a.flagEmitida = m.value(QStringLiteral("ind_fatura_emitida")).toString();
    a.flagCortado = m.value(QStringLiteral("ind_cortado")).toString();
    // Only "S" counts as read; an empty or other value gives false.
    a.lido = m.value(QStringLiteral("ind_lido")).toString() == QLatin1String("S");
    a.vias = inteiro(m, "val_vias");
    a.motivoNaoFaturamento = inteiro(m, "ind_motivo_nao_faturamento");

    // Order 2 fills the second occurrence and any other order the first, so the rows may come in
    // any sequence. Without a row of order 2, ocorrencia2 stays unset.
    for (const LinhaTrv& o : linhas.ocorrencias) {
        if (inteiro(o, "seq_ocorrencia") == 2)
            a.ocorrencia2 = inteiro(o, "cod_ocorrencia");
        else
            a.ocorrencia = inteiro(o, "cod_ocorrencia");
    }
    // No column stores this flag; it is derived from code 21 in either place, so it must follow
    // the loop. An unset ocorrencia2 compares unequal to 21.
    a.fraude = a.ocorrencia == 21 || a.ocorrencia2 == 21;

    for (const LinhaTrv& f : linhas.faturas) {
        // Second copies must be skipped before the amounts are read: they have none, and would
        // overwrite those of the current invoice with zeros. Their months keep the order of the
        // rows, and the last row's issue date stands for all, as the writer gives them the same
        // one.
        if (f.value(QStringLiteral("ind_segunda_via")).toString() == QLatin1String("S")) {
            a.segundasVias << MesDoCodigo(f.value(QStringLiteral("cod_referencia")).toString());
            a.emissaoSegundasVias = dataHora(f, "dat_emissao");
            continue;
        }
        const std::optional<LinhaTrv> conta = f;
        a.valorAgua = valor(conta, "val_valor_agua");
        a.valorEsgoto = valor(conta, "val_valor_esgoto");
        a.valorServico = valor(conta, "val_valor_servico");
        a.valorSaldoCredito = valor(conta, "val_saldo_credito");
        a.valorDevolucao = valor(conta, "val_devolucao");
        a.valorSaldoDebito = valor(conta, "val_saldo_debito");
    }
    a.valorIr = valor(linhas.impostos, "val_ir");
    a.valorCsll = valor(linhas.impostos, "val_csll");
    a.valorPis = valor(linhas.impostos, "val_pis");
    a.valorCofins = valor(linhas.impostos, "val_cofins");
    a.aviso = linhas.aviso.has_value();
    return a;
}

QList<LinhaTrv> LinhasDoRegistroB(const RegistroB& b, int seqRoteiro, int ligacaoNova)
{
    QList<LinhaTrv> linhas;
    // Items are numbered from 1 in the order of the list: three changes give 1, 2 and 3. A record
    // without changes gives no rows.
    int item = 0;
    for (const retorno::AlteracaoCadastral& alteracao : b.alteracoes)
        linhas << LinhaTrv{{QStringLiteral("seq_roteiro"), seqRoteiro},
                           {QStringLiteral("seq_matricula"), b.matricula},
                           {QStringLiteral("seq_ligacao_nova"), ligacaoNova},
                           {QStringLiteral("seq_item"), ++item},
                           {QStringLiteral("ind_dado_alterado"), CodigoDadoAlterado(alteracao.tipo)},
                           {QStringLiteral("des_conteudo_anterior"), QVariant()},
                           {QStringLiteral("des_conteudo_novo"), alteracao.descricao},
                           {QStringLiteral("cod_agente"), b.agente},
                           {QStringLiteral("dat_alteracao"), b.dataHora}};
    return linhas;
}

// Every row repeats the connection, agent and time, so the last row read decides them; an empty
// list gives a default record. The item number is not consulted, so rows must arrive already in
// item order for the changes to keep theirs.
RegistroB RegistroBDasLinhas(const QList<LinhaTrv>& linhas)
{
    RegistroB b;
    for (const LinhaTrv& linha : linhas) {
        b.matricula = inteiro(linha, "seq_matricula");
        b.agente = inteiro(linha, "cod_agente");
        b.dataHora = dataHora(linha, "dat_alteracao");
        b.alteracoes << retorno::AlteracaoCadastral{
            TipoDoDadoAlterado(linha.value(QStringLiteral("ind_dado_alterado")).toString()),
            linha.value(QStringLiteral("des_conteudo_novo")).toString()};
    }
    return b;
}

} // namespace tarvelo::online
