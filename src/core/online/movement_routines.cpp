/*
 * Carries out the movement database's routines as SQL: drawing bill and notice numbers,
 * registering streets and services by text, clearing a group's load and adding reading history.
 * ControleContador and LeiturasDaMatricula keep state in memory between calls, so gravar() and
 * finish() have to run before the caller commits. The registering and clearing functions write at
 * once. Clearing finds its rows through carga and roteiros, so those tables must still hold the
 * group when it runs.
 */
#include "movement_routines.h"

#include "core/billing/barcode.h"
#include "core/data/bulk_insert.h"
#include "core/data/database.h"
#include "core/data/sql_date.h"
#include "core/data/sql_query.h"
#include "movement_keys.h"

namespace tarvelo::online {

using data::SqlQuery;

ControleContador::ControleContador(data::Database& db)
    : m_db(db)
{
}

void ControleContador::ler()
{
    SqlQuery q(m_db, QStringLiteral("select seq_fatura, seq_aviso from movimento.ACQ_CONTROLE_CONTADOR") +
                         m_db.dialect().forUpdate());
    q.exec();
    if (q.next()) {
        // A null counter starts at 1, like the row inserted below when the table is empty.
        m_fatura = q.isNull(0) ? 1 : q.toInt64(0);
        m_aviso = q.isNull(1) ? 1 : q.toInt64(1);
    } else {
        m_db.execute(QStringLiteral("insert into movimento.ACQ_CONTROLE_CONTADOR (seq_fatura, seq_aviso) "
                                    "values (1, 1)"));
        m_fatura = 1;
        m_aviso = 1;
    }
}

qint64 ControleContador::sp_incrementa_controle_contador(Tipo tipo)
{
    // m_fatura stands for both counters here, because ler() sets the two together; the row is
    // therefore read once per object.
    if (!m_fatura)
        ler();
    // The value before the increment is handed out, so the counter holds the next free number: at
    // 7, the call returns 7 and leaves 8.
    qint64& proximo = tipo == Fatura ? *m_fatura : *m_aviso;
    return proximo++;
}

void ControleContador::gravar()
{
    // No number was drawn, so the row was not read and there is nothing to write back.
    if (!m_fatura)
        return;
    // There is no condition because the table is treated as a single row.
    SqlQuery q(m_db,
               QStringLiteral("update movimento.ACQ_CONTROLE_CONTADOR set seq_fatura = :f, seq_aviso = :a"));
    q.bind(QStringLiteral(":f"), QVariant(*m_fatura)).bind(QStringLiteral(":a"), QVariant(*m_aviso)).exec();
}

namespace {

// Streets and services are registered the same way: a code and a trimmed text.
struct Cadastro {
    const char* tabela;
    const char* codigo;
    const char* descricao;
};
constexpr Cadastro kLogradouro{"ACQ_LOGRADOURO", "seq_logradouro", "des_logradouro"};
constexpr Cadastro kServico{"ACQ_SERVICO_FATURA", "seq_servico_fatura", "des_servico_fatura"};

std::optional<int> buscar(data::Database& db, const Cadastro& c, const QString& texto)
{
    // min() returns the lowest code if a text is registered twice, and null if it is not
    // registered, which becomes nullopt below.
    SqlQuery q(db, QStringLiteral("select min(%1) from movimento.%2 where %3 = :t")
                       .arg(QLatin1String(c.codigo), QLatin1String(c.tabela), QLatin1String(c.descricao)));
    const QVariant code = q.bind(QStringLiteral(":t"), texto.trimmed()).scalar();
    return code.isNull() ? std::nullopt : std::optional<int>(code.toInt());
}

void registrar(data::Database& db, const Cadastro& c, const QString& texto)
{
    // A blank text is not registered. The search trims just as the insert does, so "Rua A " finds
    // an existing "Rua A".
    if (texto.trimmed().isEmpty() || buscar(db, c, texto))
        return;
    // The next code is worked out inside the insert: after a highest code of 14 the row gets 15,
    // and an empty table starts at 1.
    SqlQuery q(db, QStringLiteral("insert into movimento.%1 (%2, %3) select coalesce(max(%2), 0) + 1, :t "
                                  "from movimento.%1")
                       .arg(QLatin1String(c.tabela), QLatin1String(c.codigo), QLatin1String(c.descricao)));
    q.bind(QStringLiteral(":t"), texto.trimmed()).exec();
}

} // namespace

void sp_atualiza_logradouro(data::Database& db, const QString& logradouro)
{
    registrar(db, kLogradouro, logradouro);
}

std::optional<int> fc_busca_logradouro(data::Database& db, const QString& logradouro)
{
    return buscar(db, kLogradouro, logradouro);
}

void sp_atualiza_servico(data::Database& db, const QString& servico)
{
    registrar(db, kServico, servico);
}

std::optional<int> fc_busca_servico(data::Database& db, const QString& servico)
{
    return buscar(db, kServico, servico);
}

QString FC_CODIGO_BARRAS_CONTROLE(const QString& codigoBarras)
{
    return billing::LinhaDigitavel(codigoBarras.trimmed());
}

void sp_desfaz_carga_movimento(data::Database& db, int grupo)
{
    const QString daLigacao =
        QStringLiteral("seq_matricula in (select cg_matricula from carga where cg_grupo = :g)");
    // Each condition passed in has to contain :g, since the group is bound to it here.
    const auto apagar = [&](const char* tabela, const QString& condicao) {
        SqlQuery q(db,
                   QStringLiteral("delete from movimento.%1 where %2").arg(QLatin1String(tabela), condicao));
        q.bind(QStringLiteral(":g"), grupo).exec();
    };
    const auto porLigacao = [&](std::initializer_list<const char*> tabelas) {
        for (const char* tabela : tabelas)
            apagar(tabela, daLigacao);
    };

    // The order from here on matters. Rows that are found through a parent table go before the
    // parent, because the subquery would find nothing once the parent's rows are gone.
    porLigacao({"ACQ_MENSAGEM_MOVIMENTO", "ACQ_ALTERACAO_CADASTRAL"});
    apagar("ACQ_QUALIDADE_AGUA", QStringLiteral("seq_zona_abastecimento = :g"));
    // Messages are deleted by connection above and by group here, since a row may match only one
    // of the two.
    apagar("ACQ_MENSAGEM_MOVIMENTO", QStringLiteral("seq_grupo_fatura = :g"));
    // The notice's bills are reached through seq_aviso, so they go while ACQ_AVISO still has the
    // group's notices.
    apagar(
        "ACQ_AVISO_FATURA",
        QStringLiteral("seq_aviso in (select seq_aviso from movimento.ACQ_AVISO where %1)").arg(daLigacao));
    porLigacao({"ACQ_AVISO", "ACQ_PROCESSO_CORTE", "TRV_AVISO_DEBITO", "TRV_MATRICULA_SERVICO",
                "TRV_MATRICULA_PENTORA", "TRV_MATRICULAS_CARGA", "TRV_MATRICULA_ALTERACAO", "TRV_FATURA_TAXA",
                "TRV_FATURA_CATEGORIA", "TRV_FATURA_SERVICO", "TRV_FATURA_IMPOSTO_PENTORA", "TRV_FATURA",
                "TRV_MOVIMENTO_TAXA", "TRV_MOVIMENTO_CATEGORIA", "TRV_MOVIMENTO_FOTO",
                "TRV_MOVIMENTO_OCORRENCIA", "TRV_MOVIMENTO"});
    // These details are reached through seq_fatura, so they go before ACQ_FATURA in the next list.
    for (const char* tabela : {"ACQ_FATURA_TAXA", "ACQ_FATURA_CATEGORIA", "ACQ_FATURA_SERVICO"})
        apagar(tabela, QStringLiteral("seq_fatura in (select seq_fatura from movimento.ACQ_FATURA where %1)")
                           .arg(daLigacao));
    porLigacao({"ACQ_FATURA_IMPOSTO_PENTORA", "ACQ_FATURA", "ACQ_TAXA_MATRICULA", "ACQ_MOVIMENTO_SERVICO",
                "ACQ_MOVIMENTO_TAXA", "ACQ_MOVIMENTO_CATEGORIA", "ACQ_MOVIMENTO_FOTO",
                "ACQ_MOVIMENTO_OCORRENCIA", "ACQ_MOVIMENTO", "ACQ_MATRICULA_LEITURAS",
                "ACQ_MATRICULA_DEB_AUTOMATICO", "ACQ_MATRICULA_HIDROMETRO", "ACQ_MATRICULA_SERVICO_PARCELA",
                "ACQ_MATRICULA_ENTREGA", "ACQ_MATRICULA_PENTORA", "ACQ_MATRICULA_CATEGORIA",
                "ACQ_MATRICULA_ESPECIAL", "ACQ_MATRICULA_LIGACAO"});
    // Children of the group's sets, wherever they are read.
    apagar("ACQ_MATRICULA",
           QStringLiteral("seq_matricula <> seq_matricula_principal and seq_matricula_principal in "
                          "(select cg_matricula from carga where cg_grupo = :g "
                          "and cg_matricula_pai = cg_matricula and cg_matricula > 0)"));
    porLigacao({"ACQ_MATRICULA"});
    apagar("ACQ_PESSOA",
           QStringLiteral("seq_pessoa in (select cg_matricula from carga where cg_grupo = :g)"));
    porLigacao({"ACQ_HIDROMETRO_PENTORA"});
    // Blank meter numbers are left out, so that connections without a meter do not select a meter
    // row with a blank code.
    apagar("ACQ_HIDROMETRO",
           QStringLiteral("cod_hidrometro in (select cg_numero_hd from carga where cg_grupo = :g "
                          "and trim(coalesce(cg_numero_hd, '')) <> '')"));
    {
        // The route key is built in SQL with the formula of ChaveRoteiro, so the two have to
        // change together; group 5, route 12 gives 1005012 in both. Only the month each route now
        // has in roteiros is removed.
        SqlQuery q(db, QStringLiteral("delete from movimento.ACQ_GRUPO_FATURA_CRONOGRAMA where exists "
                                      "(select 1 from roteiros where rt_grupo = :g and seq_roteiro = "
                                      "1000000 + rt_grupo * 1000 + rt_rota and cod_referencia = %1)")
                           .arg(db.dialect().yearDotMonth(QStringLiteral("rt_referencia"))));
        q.bind(QStringLiteral(":g"), grupo).exec();
    }
    for (const char* tabela : {"ACQ_GRUPO_REFERENCIA", "ACQ_ROTEIRO", "ACQ_GRUPO_FATURA"})
        apagar(tabela, QStringLiteral("seq_grupo_fatura = :g"));
    // Runs after the deletes, so the maximum covers only the rows left: a highest bill of 41 sets
    // the counter to 42, and no bills set it to 1. A ControleContador that read the row earlier
    // would overwrite this in gravar(), so numbers are to be drawn by one that reads it
    // afterwards.
    db.execute(
        QStringLiteral("update movimento.ACQ_CONTROLE_CONTADOR set "
                       "seq_fatura = coalesce((select max(seq_fatura) from movimento.ACQ_FATURA), 0) + 1, "
                       "seq_aviso = coalesce((select max(seq_aviso) from movimento.ACQ_AVISO), 0) + 1"));
}

// Only the months of this group's connections are loaded, so the later calls have to stay within
// the group for existing months to be noticed.
LeiturasDaMatricula::LeiturasDaMatricula(data::Database& db, int grupo)
    : m_linhas(std::make_unique<data::BulkInsert>(
          db, QStringLiteral("movimento.ACQ_MATRICULA_LEITURAS"),
          QStringList{"seq_matricula", "cod_referencia", "seq_grupo_fatura", "dat_leitura", "cod_hidrometro",
                      "val_consumo_real", "val_leitura_real"}))
{
    SqlQuery q(db,
               QStringLiteral("select seq_matricula, cod_referencia from movimento.ACQ_MATRICULA_LEITURAS "
                              "where seq_matricula in (select cg_matricula from carga where cg_grupo = :g)"));
    q.bind(QStringLiteral(":g"), grupo).exec();
    while (q.next())
        m_presentes.insert({q.toInt(0), q.toText(1)});
}

// Defined here because unique_ptr needs the complete BulkInsert to destroy it, and the header only
// declares that class.
LeiturasDaMatricula::~LeiturasDaMatricula() = default;

void LeiturasDaMatricula::sp_atualiza_matricula_leitura(int matricula, const QDate& leitura,
                                                        const QDate& referencia, const QString& hidrometro,
                                                        int grupo, int consumo, int leituraReal)
{
    const QString codigo = CodigoReferencia(referencia);
    if (m_presentes.contains({matricula, codigo}))
        return;
    // Noted at once, although the row may still be waiting in the batch, so that a second call for
    // the same month is dropped and the first reading stays.
    m_presentes.insert({matricula, codigo});
    m_linhas->add({matricula, codigo, grupo, data::dateToSql(leitura), hidrometro, consumo, leituraReal});
}

void LeiturasDaMatricula::finish()
{
    m_linhas->finish();
}

} // namespace tarvelo::online
