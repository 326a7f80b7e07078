#include "connection_query.h"

#include "core/data/sql_query.h"

namespace tarvelo::billing {

namespace {

// Column order is the reading order of lerLigacao.
const char* const kColunas = R"(
    cg_grupo, cg_rota, cg_matricula, cg_matricula_pai, cg_setor, cg_sequencia, cg_referencia,
    cg_ident_consumidor, cg_categoria, cg_natureza_ligacao, cg_desconto,
    cg_economia_res, cg_economia_com, cg_economia_ind, cg_economia_pub, cg_economia_soc, cg_economia_ea,
    cg_flag_calcula_conta, cg_flag_calcula_imposto, cg_flag_emite_conta,
    cg_dias_bloqueio_tarifa_ant, cg_dias_bloqueio_tarifa_atual,
    cg_numero_hd, cg_capacidade_hidrometro, cg_leitura_ant, cg_data_leit_ant, cg_consumo_medio,
    cg_flag_troca, cg_leitura_inicial, cg_data_instalacao_hd, cg_proxima_leitura,
    cg_nome, cg_endereco, cg_num_imovel, cg_complemento, cg_inscricao, cg_entrega_alternativa,
    cg_mensagem1, cg_mensagem2, cg_data_vencto, cg_codigo_banco, cg_agencia,
    dg_referencia, dg_data_leitura, dg_dias_consumo, dg_status,
    dg_consumo_medido, dg_consumo_medido_esg, dg_consumo_ajustado, dg_consumo_ajustado_esg,
    dg_consumo_rateado, dg_consumo_rateado_esg, dg_leitura_real, dg_leitura_ajustada, dg_ocorrencia,
    dg_flag_calculada, dg_flag_emitida, dg_flag_faturado, dg_flag_lido,
    dg_valor_agua, dg_valor_esgoto, dg_valor_servico, dg_valor_credito, dg_valor_devolucao,
    dg_valor_saldo_debito, dg_valor_saldo_credito, dg_valor_ir, dg_valor_csll, dg_valor_pis, dg_valor_cofins,
    dg_consumo_faturado_res, dg_consumo_faturado_com, dg_consumo_faturado_ind,
    dg_consumo_faturado_pub, dg_consumo_faturado_soc, dg_consumo_faturado_ea,
    dg_consumo_faturado_esg_res, dg_consumo_faturado_esg_com, dg_consumo_faturado_esg_ind,
    dg_consumo_faturado_esg_pub, dg_consumo_faturado_esg_soc, dg_consumo_faturado_esg_ea,
    dg_vias)";

// Reads the columns in order.
class Leitor {
public:
    explicit Leitor(const data::SqlQuery& q)
        : m_q(q)
    {
    }
    int inteiro() { return m_q.toInt(m_i++); }
    qint64 longo() { return m_q.toInt64(m_i++); }
    std::optional<qint64> talvez()
    {
        const int i = m_i++;
        return m_q.isNull(i) ? std::nullopt : std::optional<qint64>(m_q.toInt64(i));
    }
    double real() { return m_q.toDouble(m_i++); }
    QString texto() { return m_q.toText(m_i++); }
    QDate data() { return m_q.toDate(m_i++); }
    QDateTime dataHora() { return m_q.toDateTime(m_i++); }

private:
    const data::SqlQuery& m_q;
    int m_i = 0;
};

} // namespace

QString sqlLigacao()
{
    return QStringLiteral("select %1 from carga, descarga "
                          "where cg_grupo = :grupo and cg_rota = :rota and cg_matricula = :matricula "
                          "and dg_grupo = cg_grupo and dg_rota = cg_rota and dg_matricula = cg_matricula")
        .arg(QLatin1String(kColunas));
}

Ligacao lerLigacao(const data::SqlQuery& query)
{
    Leitor r(query);
    Ligacao l;
    l.grupo = r.inteiro();
    l.rota = r.inteiro();
    l.matricula = r.inteiro();
    l.matriculaPai = r.inteiro();
    l.setor = r.talvez();
    l.sequencia = r.talvez();
    l.referencia = r.data();
    l.identConsumidor = r.inteiro();
    l.categoria = r.inteiro();
    l.natureza = r.inteiro();
    l.desconto = r.inteiro();
    for (int& e : l.economias)
        e = r.inteiro();
    l.flagCalculaConta = r.texto();
    l.flagCalculaImposto = r.texto();
    l.flagEmiteConta = r.texto();
    l.diasBloqueioAnterior = r.inteiro();
    l.diasBloqueioAtual = r.inteiro();
    l.numeroHidrometro = r.texto();
    l.capacidadeHidrometro = r.inteiro();
    l.leituraAnterior = r.talvez();
    l.dataLeituraAnterior = r.data();
    l.consumoMedio = r.talvez();
    l.trocaHidrometro = r.texto() == QLatin1String("S");
    l.leituraInicial = r.longo();
    l.dataInstalacao = r.data();
    l.proximaLeitura = r.data();
    l.nome = r.texto();
    l.endereco = r.texto();
    l.numImovel = r.texto();
    l.complemento = r.texto();
    l.inscricao = r.texto();
    l.entregaAlternativa = r.texto();
    l.mensagem1 = r.texto();
    l.mensagem2 = r.texto();
    l.dataVencimento = r.data();
    l.codigoBanco = r.inteiro();
    l.agencia = r.inteiro();

    l.referenciaDescarga = r.data();
    l.dataLeitura = r.dataHora();
    l.diasConsumo = r.talvez();
    l.status = r.inteiro();
    l.consumoMedido = r.longo();
    l.consumoMedidoEsg = r.longo();
    l.consumoAjustado = r.longo();
    l.consumoAjustadoEsg = r.longo();
    l.consumoRateado = r.longo();
    l.consumoRateadoEsg = r.longo();
    l.leituraReal = r.talvez();
    l.leituraAjustada = r.talvez();
    l.ocorrencia = r.talvez();
    l.flagCalculada = r.texto();
    l.flagEmitida = r.texto();
    l.flagFaturado = r.texto();
    l.flagLido = r.texto();
    ValoresConta& v = l.valores;
    for (double* valor : {&v.agua, &v.esgoto, &v.servico, &v.credito, &v.devolucao, &v.saldoDebito,
                          &v.saldoCredito, &v.ir, &v.csll, &v.pis, &v.cofins})
        *valor = r.real();
    for (qint64& c : l.faturado.agua)
        c = r.longo();
    for (qint64& c : l.faturado.esgoto)
        c = r.longo();
    l.vias = r.talvez();
    return l;
}

} // namespace tarvelo::billing
