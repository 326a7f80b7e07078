#include "support_lists.h"

#include "core/data/database.h"
#include "core/data/list_items.h"
#include "core/data/sql_query.h"
#include "core/data/transaction.h"
#include "core/lifecycle/status_codes.h"

#include <QFile>
#include <QSaveFile>

#include <map>

namespace tarvelo::reports {

namespace {

const QString kSeparador = QStringLiteral(" · ");

QString data(const data::SqlQuery& q, const char* coluna)
{
    const QDate d = q.toDate(coluna);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString mes(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("MM/yyyy")) : QString();
}

QString inteiro(const data::SqlQuery& q, const char* coluna)
{
    const int c = q.column(coluna);
    return q.isNull(c) ? QString() : QString::number(q.toInt64(c));
}

// The code's text for the operator, from `tabelas`; a code with none shows blank.
QString juncaoDescricao(const char* alias, const char* tabela, const char* campo, const char* origem)
{
    return QStringLiteral(
               " left join tabelas %1 on %1.tb_tabela = '%2' and %1.tb_campo = '%3' and %1.tb_valor = %4")
        .arg(QLatin1String(alias), QLatin1String(tabela), QLatin1String(campo), QLatin1String(origem));
}

QString descricaoBloqueio(const QString& bloqueado)
{
    if (bloqueado == QLatin1String("S"))
        return QStringLiteral("Corte com retirada de ramal");
    if (bloqueado == QLatin1String("N"))
        return QStringLiteral("Corte sem retirada de ramal");
    if (bloqueado == QLatin1String("L"))
        return QStringLiteral("Ligação liberada");
    return {};
}

QString endereco(const data::SqlQuery& q)
{
    const QString numero = q.toText("cg_num_imovel").trimmed();
    return q.toText("cg_endereco").trimmed() + (numero.isEmpty() ? QString() : QStringLiteral(", ") + numero);
}

const char* const kEconomias[] = {"cg_economia_res", "cg_economia_soc", "cg_economia_ind",
                                  "cg_economia_com", "cg_economia_pub", "cg_economia_ea"};

std::vector<ColunaLista> colunasEconomia()
{
    std::vector<ColunaLista> c;
    for (const char* titulo : {"Res", "Soc", "Ind", "Com", "Púb", "EA"})
        c.push_back({QString::fromUtf8(titulo), 1, true});
    return c;
}

QStringList economias(const data::SqlQuery& q)
{
    QStringList e;
    for (const char* coluna : kEconomias)
        e << inteiro(q, coluna);
    return e;
}

// The connection, its reading and its descriptions: what the critique list and
// the field lists read, for the group's routes in range and one more condition.
QString sqlLigacoes(const QString& condicao, const QString& ordem)
{
    return QStringLiteral(
               "select C.cg_rota, C.cg_sequencia, C.cg_matricula, C.cg_matricula_pai, C.cg_nome, "
               "C.cg_endereco, "
               "C.cg_num_imovel, C.cg_complemento, C.cg_numero_hd, C.cg_bloqueado, C.cg_data_bloqueio, "
               "C.cg_data_desbloqueio, C.cg_consumo_medio, C.cg_flag_troca, C.cg_referencia, "
               "C.cg_economia_res, C.cg_economia_soc, C.cg_economia_ind, C.cg_economia_com, "
               "C.cg_economia_pub, "
               "C.cg_economia_ea, TC.tb_descricao as categoria, TN.tb_descricao as natureza, "
               "TI.tb_descricao as consumidor, D.dg_leitura_real, D.dg_ocorrencia, O.oc_descricao, "
               "D.dg_data_leitura, D.dg_dias_consumo, D.dg_consumo_ajustado, D.dg_consumo_rateado, "
               "D.dg_consumo_medido, D.dg_agente, D.dg_flag_cortado, D.dg_flag_fraude, "
               "(select max(A.ag_nome) from agentes A where A.ag_grupo = C.cg_grupo "
               "and A.ag_codigo = D.dg_agente) as nome_agente, "
               "case when C.cg_matricula_pai = 0 or C.cg_matricula_pai = C.cg_matricula "
               "then 'CDC Principal' else 'CDC Filho' end as papel "
               "from carga C join descarga D on D.dg_grupo = C.cg_grupo and D.dg_rota = C.cg_rota "
               "and D.dg_matricula = C.cg_matricula "
               "left join ocorrencias O on O.oc_grupo = D.dg_grupo and O.oc_codigo = D.dg_ocorrencia "
               "and O.oc_referencia = D.dg_referencia%1%2%3 "
               "where C.cg_grupo = :g and C.cg_rota >= :r1 and C.cg_rota <= :r2 and %4 order by %5")
        .arg(juncaoDescricao("TC", "carga", "cg_categoria", "C.cg_categoria"),
             juncaoDescricao("TN", "carga", "cg_natureza_ligacao", "C.cg_natureza_ligacao"),
             juncaoDescricao("TI", "carga", "cg_ident_consumidor", "C.cg_ident_consumidor"), condicao, ordem);
}

// Runs a list's statement over the selection's group and routes, streaming.
int percorrer(data::Database& db, const QString& sql, const SelecaoLista& s,
              const std::function<void(data::SqlQuery&)>& preparar,
              const std::function<QStringList(const data::SqlQuery&)>& linha,
              const FonteLista::Destino& destino)
{
    data::SqlQuery q(db, sql);
    q.bind(QStringLiteral(":g"), s.grupo);
    if (sql.contains(QLatin1String(":r1")))
        q.bind(QStringLiteral(":r1"), s.rotas.inicial).bind(QStringLiteral(":r2"), s.rotas.final);
    if (preparar)
        preparar(q);
    q.streamRows().exec();
    int n = 0;
    while (q.next()) {
        destino(linha(q));
        ++n;
    }
    return n;
}

// The group's reference month, as the lists' header shows it.
QString referenciaDoGrupo(data::Database& db, int grupo)
{
    data::SqlQuery q(db, QStringLiteral("select max(rt_referencia) from roteiros where rt_grupo = :g"));
    q.bind(QStringLiteral(":g"), grupo);
    return mes(q.scalar().toDate());
}

FonteLista cabecalho(data::Database& db, const QString& titulo, const SelecaoLista& s)
{
    FonteLista l;
    l.titulo = titulo;
    l.cabecalho = {{QStringLiteral("Grupo:"), QString::number(s.grupo)},
                   {QStringLiteral("Referência:"), referenciaDoGrupo(db, s.grupo)}};
    return l;
}

FonteLista contasParaCritica(data::Database& db, const SelecaoLista& s)
{
    FonteLista l = cabecalho(db, QStringLiteral("Rol Contas para Crítica"), s);
    l.colunas = {{QStringLiteral("Rota"), 1, true},
                 {QStringLiteral("CDC"), 2, true},
                 {QStringLiteral("Sequência"), 1, true},
                 {QStringLiteral("Conjunto"), 2},
                 {QStringLiteral("Nome"), 4},
                 {QStringLiteral("Endereço"), 4},
                 {QStringLiteral("Categoria"), 2},
                 {QStringLiteral("Natureza"), 2},
                 {QStringLiteral("Consumidor"), 2},
                 {QStringLiteral("Hidrômetro"), 2}};
    for (const ColunaLista& c : colunasEconomia())
        l.colunas.push_back(c);
    l.colunas.insert(l.colunas.end(), {{QStringLiteral("Média"), 1, true},
                                       {QStringLiteral("Troca"), 1},
                                       {QStringLiteral("Bloqueio"), 2},
                                       {QStringLiteral("Data Bloqueio"), 2},
                                       {QStringLiteral("Desbloqueio"), 2},
                                       {QStringLiteral("Leitura"), 1, true},
                                       {QStringLiteral("Ocorrência"), 3},
                                       {QStringLiteral("Data da Leitura"), 2},
                                       {QStringLiteral("Dias de Consumo"), 1, true},
                                       {QStringLiteral("Cons. Ajustado"), 1, true},
                                       {QStringLiteral("Cons. Rateado"), 1, true},
                                       {QStringLiteral("Cons. Medido"), 1, true}});
    l.quebra = 0;
    const QString sql = sqlLigacoes(QStringLiteral("D.dg_status = %1").arg(data::ConnectionStatus::EmCritica),
                                    QStringLiteral("C.cg_rota, C.cg_sequencia, papel desc, C.cg_matricula"));
    l.linhas = [&db, s, sql](const FonteLista::Destino& destino) {
        return percorrer(
            db, sql, s, nullptr,
            [](const data::SqlQuery& q) {
                QStringList r = {inteiro(q, "cg_rota"),      inteiro(q, "cg_matricula"),
                                 inteiro(q, "cg_sequencia"), q.toText("papel"),
                                 q.toText("cg_nome"),        endereco(q),
                                 q.toText("categoria"),      q.toText("natureza"),
                                 q.toText("consumidor"),     q.toText("cg_numero_hd")};
                r << economias(q);
                r << inteiro(q, "cg_consumo_medio") << q.toText("cg_flag_troca")
                  << descricaoBloqueio(q.toText("cg_bloqueado")) << data(q, "cg_data_bloqueio")
                  << data(q, "cg_data_desbloqueio") << inteiro(q, "dg_leitura_real")
                  << q.toText("oc_descricao") << data(q, "dg_data_leitura") << inteiro(q, "dg_dias_consumo")
                  << inteiro(q, "dg_consumo_ajustado") << inteiro(q, "dg_consumo_rateado")
                  << inteiro(q, "dg_consumo_medido");
                return r;
            },
            destino);
    };
    return l;
}

// The route's agent and planned reading day head each route of the field sheets.
const char* const kRotaAgente =
    "(select max(R.rt_agente) from roteiros R where R.rt_grupo = C.cg_grupo and R.rt_rota = C.cg_rota) as "
    "agente, "
    "(select max(A.ag_nome) from agentes A join roteiros R on R.rt_grupo = A.ag_grupo and R.rt_agente = "
    "A.ag_codigo "
    "where R.rt_grupo = C.cg_grupo and R.rt_rota = C.cg_rota) as nome_agente_rota, "
    "(select max(R.rt_leitura_prev) from roteiros R where R.rt_grupo = C.cg_grupo "
    "and R.rt_rota = C.cg_rota) as leitura_prevista";

QString agente(const data::SqlQuery& q, const char* codigo, const char* nome)
{
    const QString numero = inteiro(q, codigo);
    return numero.isEmpty() ? QString() : numero + QStringLiteral(" - ") + q.toText(nome).trimmed();
}

FonteLista apoioAgente(data::Database& db, const SelecaoLista& s)
{
    FonteLista l = cabecalho(db, QStringLiteral("Rol Apoio ao Agente Comercial"), s);
    l.colunas = {{QStringLiteral("Rota"), 1, true},      {QStringLiteral("Agente"), 3},
                 {QStringLiteral("Data da Leitura"), 2}, {QStringLiteral("CDC"), 2, true},
                 {QStringLiteral("Endereço"), 5},        {QStringLiteral("Complemento"), 2},
                 {QStringLiteral("Nome do usuário"), 5}, {QStringLiteral("Hidrômetro"), 2},
                 {QStringLiteral("Natureza"), 2},        {QStringLiteral("Bloqueio"), 2}};
    for (const ColunaLista& c : colunasEconomia())
        l.colunas.push_back(c);
    l.colunas.push_back({QStringLiteral("Leitura"), 2, false, true});
    l.colunas.push_back({QStringLiteral("Ocorrência"), 2, false, true});
    l.quebra = 0;
    const QString sql =
        QStringLiteral("select C.cg_rota, C.cg_matricula, C.cg_endereco, C.cg_num_imovel, C.cg_complemento, "
                       "C.cg_nome, C.cg_numero_hd, C.cg_bloqueado, C.cg_economia_res, C.cg_economia_soc, "
                       "C.cg_economia_ind, C.cg_economia_com, C.cg_economia_pub, C.cg_economia_ea, "
                       "TN.tb_descricao as natureza, %1 from carga C%2 "
                       "where C.cg_grupo = :g and C.cg_rota >= :r1 and C.cg_rota <= :r2 "
                       "order by C.cg_rota, C.cg_sequencia, C.cg_matricula")
            .arg(QLatin1String(kRotaAgente),
                 juncaoDescricao("TN", "carga", "cg_natureza_ligacao", "C.cg_natureza_ligacao"));
    l.linhas = [&db, s, sql](const FonteLista::Destino& destino) {
        return percorrer(
            db, sql, s, nullptr,
            [](const data::SqlQuery& q) {
                QStringList r = {inteiro(q, "cg_rota"),
                                 agente(q, "agente", "nome_agente_rota"),
                                 data(q, "leitura_prevista"),
                                 inteiro(q, "cg_matricula"),
                                 endereco(q),
                                 q.toText("cg_complemento"),
                                 q.toText("cg_nome"),
                                 q.toText("cg_numero_hd"),
                                 q.toText("natureza"),
                                 descricaoBloqueio(q.toText("cg_bloqueado"))};
                r << economias(q) << QString() << QString(); // filled in by hand in the field
                return r;
            },
            destino);
    };
    return l;
}

// Replaces the monitor sheet's rows of the range: one per run of consecutive
// connections of a route on the same street.
void construirApoioMonitor(data::Database& db, const SelecaoLista& s)
{
    data::Transaction transaction(db);
    data::SqlQuery apagar(db, QStringLiteral("delete from apoio_monitor where am_grupo = :g "
                                             "and am_rota >= :r1 and am_rota <= :r2"));
    apagar.bind(QStringLiteral(":g"), s.grupo)
        .bind(QStringLiteral(":r1"), s.rotas.inicial)
        .bind(QStringLiteral(":r2"), s.rotas.final)
        .exec();

    struct Trecho {
        int rota = 0;
        QDate referencia;
        QString rua, numeroInicial, numeroFinal;
        int sequenciaInicial = 0, sequenciaFinal = 0, ligacoes = 0;
    };
    std::vector<Trecho> trechos;
    {
        data::SqlQuery q(
            db, QStringLiteral("select cg_rota, cg_referencia, cg_endereco, cg_num_imovel, cg_sequencia "
                               "from carga where cg_grupo = :g and cg_rota >= :r1 and cg_rota <= :r2 "
                               "order by cg_grupo, cg_rota, cg_sequencia"));
        q.bind(QStringLiteral(":g"), s.grupo)
            .bind(QStringLiteral(":r1"), s.rotas.inicial)
            .bind(QStringLiteral(":r2"), s.rotas.final)
            .exec();
        while (q.next()) {
            const int rota = q.toInt(0);
            const QDate referencia = q.toDate(1);
            const QString rua = q.toText(2);
            if (trechos.empty() || trechos.back().rota != rota || trechos.back().referencia != referencia ||
                trechos.back().rua != rua)
                trechos.push_back({rota, referencia, rua, q.toText(3), QString(), q.toInt(4), 0, 0});
            Trecho& t = trechos.back();
            t.numeroFinal = q.toText(3);
            t.sequenciaFinal = q.toInt(4);
            ++t.ligacoes;
        }
    }
    data::SqlQuery inserir(
        db, QStringLiteral("insert into apoio_monitor (am_grupo, am_rota, am_referencia, "
                           "am_endereco, am_qtde_lig, am_num_inicio, am_num_fim, am_seq_inicio, "
                           "am_seq_fim) values (:g, :r, :ref, :rua, :n, :ni, :nf, :si, :sf)"));
    for (const Trecho& t : trechos)
        inserir.bind(QStringLiteral(":g"), s.grupo)
            .bind(QStringLiteral(":r"), t.rota)
            .bind(QStringLiteral(":ref"), t.referencia)
            .bind(QStringLiteral(":rua"), t.rua)
            .bind(QStringLiteral(":n"), t.ligacoes)
            .bind(QStringLiteral(":ni"), t.numeroInicial)
            .bind(QStringLiteral(":nf"), t.numeroFinal)
            .bind(QStringLiteral(":si"), t.sequenciaInicial)
            .bind(QStringLiteral(":sf"), t.sequenciaFinal)
            .exec();
    transaction.commit();
}

// An agent's first name, as the monitor sheet shows it.
QString primeiroNome(const QString& nome)
{
    return nome.trimmed().section(QLatin1Char(' '), 0, 0);
}

FonteLista apoioMonitor(data::Database& db, const SelecaoLista& s)
{
    construirApoioMonitor(db, s);
    FonteLista l = cabecalho(db, QStringLiteral("Rol Apoio ao Monitor"), s);
    l.colunas = {{QStringLiteral("Rota"), 1, true},         {QStringLiteral("Agente"), 2},
                 {QStringLiteral("Data de Leitura"), 2},    {QStringLiteral("Endereço"), 6},
                 {QStringLiteral("Nº Inicial"), 1, true},   {QStringLiteral("Nº Final"), 1, true},
                 {QStringLiteral("Seq. Inicial"), 1, true}, {QStringLiteral("Seq. Final"), 1, true},
                 {QStringLiteral("Lig."), 1, true}};
    l.quebra = 0;
    const QString sql = QStringLiteral(
        "select M.am_rota, M.am_endereco, M.am_num_inicio, M.am_num_fim, M.am_seq_inicio, M.am_seq_fim, "
        "M.am_qtde_lig, R.rt_leitura_prev, (select max(A.ag_nome) from agentes A where A.ag_grupo = "
        "R.rt_grupo "
        "and A.ag_codigo = R.rt_agente) as nome_agente "
        "from apoio_monitor M join roteiros R on R.rt_grupo = M.am_grupo and R.rt_rota = M.am_rota "
        "where M.am_grupo = :g and M.am_rota >= :r1 and M.am_rota <= :r2 "
        "order by M.am_grupo, M.am_rota, M.am_seq_inicio");
    l.linhas = [&db, s, sql](const FonteLista::Destino& destino) {
        return percorrer(
            db, sql, s, nullptr,
            [](const data::SqlQuery& q) {
                return QStringList{inteiro(q, "am_rota"),       primeiroNome(q.toText("nome_agente")),
                                   data(q, "rt_leitura_prev"),  q.toText("am_endereco"),
                                   q.toText("am_num_inicio"),   q.toText("am_num_fim"),
                                   inteiro(q, "am_seq_inicio"), inteiro(q, "am_seq_fim"),
                                   inteiro(q, "am_qtde_lig")};
            },
            destino);
    };
    return l;
}

const QString kSqlEntrega =
    QStringLiteral("select rc_grupo, rc_rota, rc_sequencia, rc_referencia, rc_nome, rc_endereco, "
                   "rc_num_imovel, rc_complemento, "
                   "rc_entrega_alternativa, rc_matricula from report_conta "
                   "where rc_grupo = :g and rc_rota >= :r1 and rc_rota <= :r2 "
                   "order by rc_grupo, rc_rota, rc_entrega_alternativa, rc_sequencia");

FonteLista entregaConta(data::Database& db, const SelecaoLista& s)
{
    FonteLista l = cabecalho(db, QStringLiteral("Rol de Entrega Conta"), s);
    l.colunas = {{QStringLiteral("Rota"), 1, true},  {QStringLiteral("Sequência"), 1, true},
                 {QStringLiteral("CDC"), 2, true},   {QStringLiteral("Nome"), 5},
                 {QStringLiteral("Endereço"), 5},    {QStringLiteral("Nº Imóvel"), 1},
                 {QStringLiteral("Complemento"), 2}, {QStringLiteral("Entrega Alternativa"), 5}};
    l.quebra = 0;
    l.linhas = [&db, s](const FonteLista::Destino& destino) {
        return percorrer(
            db, kSqlEntrega, s, nullptr,
            [](const data::SqlQuery& q) {
                return QStringList{inteiro(q, "rc_rota"),      inteiro(q, "rc_sequencia"),
                                   inteiro(q, "rc_matricula"), q.toText("rc_nome"),
                                   q.toText("rc_endereco"),    q.toText("rc_num_imovel"),
                                   q.toText("rc_complemento"), q.toText("rc_entrega_alternativa")};
            },
            destino);
    };
    return l;
}

// Cuts, fraud findings and occurrences found in the field: one row per connection.
FonteLista listaDeCampo(data::Database& db, Rol rol, const SelecaoLista& s)
{
    static const std::map<Rol, QString> titulos = {
        {Rol::CortesCampo, QStringLiteral("Rol Cortes realizados em Campo")},
        {Rol::FraudesCampo, QStringLiteral("Rol Fraudes identificadas em Campo")},
        {Rol::OcorrenciasCampo, QStringLiteral("Rol Ocorrências de Leitura")}};
    FonteLista l = cabecalho(db, titulos.at(rol), s);
    l.colunas = {{QStringLiteral("Rota"), 1, true},      {QStringLiteral("Agente"), 3},
                 {QStringLiteral("Data de Leitura"), 2}, {QStringLiteral("CDC"), 2, true},
                 {QStringLiteral("Sequência"), 1, true}, {QStringLiteral("Nome"), 4},
                 {QStringLiteral("Endereço"), 4},        {QStringLiteral("Categoria"), 2},
                 {QStringLiteral("Natureza"), 2},        {QStringLiteral("Consumidor"), 2},
                 {QStringLiteral("Hidrômetro"), 2}};
    for (const ColunaLista& c : colunasEconomia())
        l.colunas.push_back(c);
    l.colunas.insert(l.colunas.end(), {{QStringLiteral("Bloqueio"), 2},
                                       {QStringLiteral("Data Bloqueio"), 2},
                                       {QStringLiteral("Leitura"), 1, true},
                                       {QStringLiteral("Ocorrência"), 3},
                                       {QStringLiteral("Corte"), 1},
                                       {QStringLiteral("Fraude"), 1}});
    l.quebra = 0;

    QString condicao;
    QString ordem = QStringLiteral("C.cg_rota, C.cg_sequencia, C.cg_matricula");
    switch (rol) {
    case Rol::CortesCampo:
        condicao = QStringLiteral("D.dg_status > 3 and D.dg_flag_cortado = 'S'");
        break;
    case Rol::FraudesCampo:
        condicao = QStringLiteral("D.dg_status >= 3 and D.dg_flag_fraude = 'S'");
        break;
    default:
        condicao = QStringLiteral("D.dg_status >= 3 and D.dg_ocorrencia is not null");
        if (s.ocorrencia.tipo == OcorrenciaEscolhida::Tipo::ExcetoLeituraNormal)
            condicao += QStringLiteral(" and D.dg_ocorrencia <> :ocorrencia");
        else if (s.ocorrencia.tipo == OcorrenciaEscolhida::Tipo::Codigo)
            condicao += QStringLiteral(" and D.dg_ocorrencia = :ocorrencia");
        ordem = QStringLiteral("C.cg_rota, O.oc_descricao, D.dg_ocorrencia, C.cg_sequencia, C.cg_matricula");
        break;
    }
    const QString sql = sqlLigacoes(condicao, ordem);
    const int ocorrencia = s.ocorrencia.tipo == OcorrenciaEscolhida::Tipo::ExcetoLeituraNormal
                               ? data::kOcorrenciaLeituraNormal
                               : s.ocorrencia.codigo;
    const bool daLista = rol == Rol::OcorrenciasCampo;
    l.linhas = [&db, s, sql, ocorrencia, daLista](const FonteLista::Destino& destino) {
        const auto preparar = [&](data::SqlQuery& q) {
            if (q.raw().lastQuery().contains(QLatin1String(":ocorrencia")))
                q.bind(QStringLiteral(":ocorrencia"), ocorrencia);
        };
        return percorrer(
            db, sql, s, preparar,
            [daLista](const data::SqlQuery& q) {
                QString ocorrenciaTexto = q.toText("oc_descricao");
                if (daLista && !q.isNull(q.column("dg_ocorrencia")))
                    ocorrenciaTexto = ocorrenciaTexto.trimmed() + kSeparador + inteiro(q, "dg_ocorrencia");
                QStringList r = {inteiro(q, "cg_rota"),
                                 agente(q, "dg_agente", "nome_agente"),
                                 data(q, "dg_data_leitura"),
                                 inteiro(q, "cg_matricula"),
                                 inteiro(q, "cg_sequencia"),
                                 q.toText("cg_nome"),
                                 endereco(q),
                                 q.toText("categoria"),
                                 q.toText("natureza"),
                                 q.toText("consumidor"),
                                 q.toText("cg_numero_hd")};
                r << economias(q) << descricaoBloqueio(q.toText("cg_bloqueado"))
                  << data(q, "cg_data_bloqueio") << inteiro(q, "dg_leitura_real") << ocorrenciaTexto
                  << q.toText("dg_flag_cortado") << q.toText("dg_flag_fraude");
                return r;
            },
            destino);
    };
    return l;
}

FonteLista alteracoesCadastrais(data::Database& db, const SelecaoLista& s)
{
    FonteLista l = cabecalho(db, QStringLiteral("Rol Alteração Cadastral"), s);
    l.colunas = {{QStringLiteral("Rota"), 1, true},
                 {QStringLiteral("CDC"), 2, true},
                 {QStringLiteral("Alteração"), 4},
                 {QStringLiteral("Nome (em campo)"), 4},
                 {QStringLiteral("Medidor (em campo)"), 2},
                 {QStringLiteral("Nº Imóvel (em campo)"), 1},
                 {QStringLiteral("Complemento (em campo)"), 2},
                 {QStringLiteral("Observação (em campo)"), 3},
                 {QStringLiteral("Nome (anterior)"), 4},
                 {QStringLiteral("Medidor (anterior)"), 2},
                 {QStringLiteral("Nº Imóvel (anterior)"), 1},
                 {QStringLiteral("Complemento (anterior)"), 2}};
    l.quebra = 0;
    // The first text of each kind of change per connection: name (7), meter (1),
    // house number (2), complement (4) and remark (8).
    QString campos;
    for (const auto& [tipo, nome] : std::vector<std::pair<int, const char*>>{{7, "nome_consumidor"},
                                                                             {1, "medidor"},
                                                                             {2, "numero_imovel"},
                                                                             {4, "complemento"},
                                                                             {8, "observacao"}})
        campos += QStringLiteral(", min(case when al_tipo = %1 then al_descricao end) as %2")
                      .arg(tipo)
                      .arg(QLatin1String(nome));
    const QString sql =
        QStringLiteral("select X.*, C.cg_nome, C.cg_numero_hd, C.cg_num_imovel, C.cg_complemento from ("
                       "select al_grupo, al_rota, al_matricula%1 from descarga_alteracoes "
                       "where al_grupo = :g and al_rota >= :r1 and al_rota <= :r2 "
                       "group by al_grupo, al_rota, al_matricula) X "
                       "left join carga C on C.cg_grupo = X.al_grupo and C.cg_matricula = X.al_matricula "
                       "order by X.al_rota, X.al_matricula")
            .arg(campos);
    l.linhas = [&db, s, sql](const FonteLista::Destino& destino) {
        return percorrer(
            db, sql, s, nullptr,
            [](const data::SqlQuery& q) {
                const int matricula = q.toInt("al_matricula");
                bool numero = false;
                const int imovel = q.toText("numero_imovel").trimmed().toInt(&numero);
                return QStringList{inteiro(q, "al_rota"),
                                   QString::number(matricula),
                                   matricula < 0 ? QStringLiteral("INCLUSÃO DE REGISTRO")
                                                 : QStringLiteral("ALTERAÇÃO CADASTRAL"),
                                   q.toText("nome_consumidor").left(35),
                                   q.toText("medidor").left(11),
                                   numero ? QString::number(imovel) : QString(),
                                   q.toText("complemento").left(10),
                                   q.toText("observacao").left(30),
                                   q.toText("cg_nome"),
                                   q.toText("cg_numero_hd"),
                                   q.toText("cg_num_imovel"),
                                   q.toText("cg_complemento")};
            },
            destino);
    };
    return l;
}

FonteLista medicao(data::Database& db, const SelecaoLista& s)
{
    FonteLista l;
    l.titulo = QStringLiteral("Medição");
    l.cabecalho = {{QStringLiteral("Referência:"), mes(s.referencia)}};
    l.colunas = {{QStringLiteral("Grupo"), 1, true},
                 {QStringLiteral("Data Leitura"), 2},
                 {QStringLiteral("Ligações"), 1, true},
                 {QStringLiteral("Leituras realizadas"), 1, true},
                 {QStringLiteral("Retidas para Análise/Crítica"), 2, true},
                 {QStringLiteral("Emitidas em campo"), 1, true},
                 {QStringLiteral("Emitidas 2 ou mais vezes"), 1, true},
                 {QStringLiteral("Segunda Vias"), 1, true},
                 {QStringLiteral("Notificações"), 1, true},
                 {QStringLiteral("Não Emitidas"), 1, true},
                 {QStringLiteral("Alterações"), 1, true},
                 {QStringLiteral("Inclusões"), 1, true}};
    static const char* const somas[] = {
        "md_ligacoes",         "md_leitura_campo",    "md_analise",
        "md_emitidas",         "md_emitidas_2_vezes", "md_emitidas_2_vias",
        "md_emitidas_aviso",   "md_nao_emitidas",     "md_alteracoes_cadastro",
        "md_inclusao_cadastro"};
    QStringList colunas;
    for (const char* c : somas)
        colunas << QStringLiteral("sum(%1) as %1").arg(QLatin1String(c));
    const QString sql =
        QStringLiteral("select md_grupo, md_data_leitura, %1 from medicao where md_referencia = %2 "
                       "group by md_grupo, md_referencia, md_data_leitura "
                       "order by md_grupo, md_data_leitura")
            .arg(colunas.join(QStringLiteral(", ")), db.dialect().timestampParameter(QStringLiteral(":ref")));
    l.linhas = [&db, s, sql](const FonteLista::Destino& destino) {
        const auto preparar = [&s](data::SqlQuery& q) { q.bind(QStringLiteral(":ref"), s.referencia); };
        return percorrer(
            db, sql, s, preparar,
            [](const data::SqlQuery& q) {
                QStringList r = {inteiro(q, "md_grupo"), data(q, "md_data_leitura")};
                for (const char* c : somas)
                    r << inteiro(q, c);
                return r;
            },
            destino);
    };
    return l;
}

// The condition on `roteiros R` of the routes a list offers.
QString rotasOferecidas(Rol rol)
{
    switch (rol) {
    case Rol::ContasParaCritica:
        return QStringLiteral("R.rt_ind_leitura = 3");
    case Rol::ApoioAgente:
    case Rol::ApoioMonitor:
        return QStringLiteral("1 = 1");
    case Rol::EntregaConta:
        return QStringLiteral(
            "R.rt_ind_leitura > 3 and exists (select 1 from report_conta RC where "
            "RC.rc_grupo = R.rt_grupo and RC.rc_rota = R.rt_rota and RC.rc_referencia = R.rt_referencia)");
    case Rol::CortesCampo:
        return QStringLiteral(
            "R.rt_ind_leitura > 3 and exists (select 1 from descarga D where D.dg_grupo = R.rt_grupo "
            "and D.dg_rota = R.rt_rota and D.dg_flag_cortado = 'S')");
    case Rol::FraudesCampo:
        return QStringLiteral("R.rt_ind_leitura >= 3 and exists (select 1 from descarga D where D.dg_grupo = "
                              "R.rt_grupo and D.dg_rota = R.rt_rota and D.dg_flag_fraude = 'S')");
    case Rol::AlteracoesCadastrais:
        return QStringLiteral("exists (select 1 from descarga_alteracoes AL where AL.al_grupo = R.rt_grupo "
                              "and AL.al_rota = R.rt_rota)");
    case Rol::OcorrenciasCampo:
    case Rol::Medicao:
        break;
    }
    return QStringLiteral("R.rt_ind_leitura >= 3");
}

std::vector<int> numeros(data::SqlQuery& q)
{
    q.exec();
    std::vector<int> lista;
    while (q.next())
        lista.push_back(q.toInt(0));
    return lista;
}

} // namespace

std::variant<SelecaoLista, QString> ValidarLista(Rol rol, const ListaEscolhida& escolha)
{
    SelecaoLista selecao;
    if (rol == Rol::Medicao) {
        const QString texto = escolha.referencia.trimmed();
        // "MM/yyyy": characters 4 to 7 are the year, 1 to 2 the month.
        selecao.referencia = QDate(texto.mid(3, 4).toInt(), texto.left(2).toInt(), 1);
        if (texto.isEmpty() || !selecao.referencia.isValid())
            return QStringLiteral("Selecionar a referência.");
        return selecao;
    }
    bool numero = false;
    selecao.grupo = escolha.grupo.trimmed().toInt(&numero);
    if (!numero)
        return QStringLiteral("Informar o grupo.");
    const auto rotas = ValidarRotas(escolha.rotas);
    if (const QString* mensagem = std::get_if<QString>(&rotas))
        return *mensagem;
    selecao.rotas = std::get<FaixaRotas>(rotas);
    selecao.ocorrencia = OcorrenciaDaOpcao(escolha.ocorrencia);
    return selecao;
}

FonteLista MontarLista(data::Database& db, Rol rol, const SelecaoLista& selecao)
{
    switch (rol) {
    case Rol::ContasParaCritica:
        return contasParaCritica(db, selecao);
    case Rol::ApoioAgente:
        return apoioAgente(db, selecao);
    case Rol::ApoioMonitor:
        return apoioMonitor(db, selecao);
    case Rol::EntregaConta:
        return entregaConta(db, selecao);
    case Rol::AlteracoesCadastrais:
        return alteracoesCadastrais(db, selecao);
    case Rol::Medicao:
        return medicao(db, selecao);
    case Rol::CortesCampo:
    case Rol::FraudesCampo:
    case Rol::OcorrenciasCampo:
        break;
    }
    return listaDeCampo(db, rol, selecao);
}

std::vector<int> GruposDaLista(data::Database& db, Rol rol)
{
    data::SqlQuery q(db,
                     QStringLiteral("select distinct R.rt_grupo from roteiros R where %1 order by R.rt_grupo")
                         .arg(rotasOferecidas(rol)));
    return numeros(q);
}

std::vector<int> RotasDaLista(data::Database& db, Rol rol, int grupo)
{
    data::SqlQuery q(db,
                     QStringLiteral("select distinct R.rt_rota from roteiros R where R.rt_grupo = :g and %1 "
                                    "order by R.rt_rota")
                         .arg(rotasOferecidas(rol)));
    q.bind(QStringLiteral(":g"), grupo);
    return numeros(q);
}

QStringList OpcoesDeOcorrencia(data::Database& db)
{
    QStringList opcoes = {QStringLiteral("TODOS"),
                          QStringLiteral("Não Faturado") + kSeparador + QStringLiteral("0"),
                          QStringLiteral("Exceto Leitura Normal (71)")};
    data::SqlQuery q(db, QStringLiteral("select distinct oc_descricao, oc_codigo from ocorrencias"));
    q.exec();
    QStringList ocorrencias;
    while (q.next())
        ocorrencias << q.toText(0).trimmed() + kSeparador + QString::number(q.toInt(1));
    ocorrencias.sort();
    ocorrencias.removeDuplicates();
    return opcoes + ocorrencias;
}

OcorrenciaEscolhida OcorrenciaDaOpcao(const QString& opcao)
{
    if (opcao == QLatin1String("TODOS") || opcao.isEmpty())
        return {};
    if (opcao == QLatin1String("Exceto Leitura Normal (71)"))
        return {OcorrenciaEscolhida::Tipo::ExcetoLeituraNormal, data::kOcorrenciaLeituraNormal};
    return {OcorrenciaEscolhida::Tipo::Codigo, data::CodigoAposSeparador(opcao)};
}

QStringList ReferenciasDeMedicao(data::Database& db)
{
    data::SqlQuery q(
        db, QStringLiteral("select distinct md_referencia from medicao order by md_referencia desc"));
    q.exec();
    QStringList meses;
    while (q.next())
        meses << mes(q.toDate(0));
    meses.removeDuplicates();
    return meses;
}

ResultadoArquivo GerarArquivoEntrega(data::Database& db, const SelecaoLista& selecao,
                                     const std::function<QString()>& escolherArquivo)
{
    QByteArray texto;
    int linhas = 0;
    {
        data::SqlQuery q(db, kSqlEntrega);
        q.bind(QStringLiteral(":g"), selecao.grupo)
            .bind(QStringLiteral(":r1"), selecao.rotas.inicial)
            .bind(QStringLiteral(":r2"), selecao.rotas.final)
            .streamRows()
            .exec();
        // Latin-1: what a spreadsheet on the office's Windows reads a .txt as.
        texto = QStringLiteral("Grupo;Rota;Referencia;Sequencia;CDC;Nome;Endereço;Número;Complemento;"
                               "Entrega Alternativa\r\n")
                    .toLatin1();
        while (q.next()) {
            const QStringList campos = {q.toText("rc_grupo"),           q.toText("rc_rota"),
                                        mes(q.toDate("rc_referencia")), q.toText("rc_sequencia"),
                                        q.toText("rc_matricula"),       q.toText("rc_nome"),
                                        q.toText("rc_endereco"),        q.toText("rc_num_imovel"),
                                        q.toText("rc_complemento"),     q.toText("rc_entrega_alternativa")};
            texto += campos.join(QLatin1Char(';')).toLatin1() + "\r\n";
            ++linhas;
        }
    }
    if (linhas == 0)
        return {false, QStringLiteral("Não existem dados a serem gerados.")};
    const QString arquivo = escolherArquivo();
    if (arquivo.isEmpty())
        return {false, QString()};
    QSaveFile saida(arquivo);
    if (!saida.open(QIODevice::WriteOnly) || saida.write(texto) != texto.size() || !saida.commit())
        return {false,
                QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(arquivo, saida.errorString())};
    return {true, QStringLiteral("Arquivo: %1\ngerado com sucesso.").arg(arquivo)};
}

} // namespace tarvelo::reports
