/*
 * Answers the inquiry screens with read-only queries on the movement database. The lists of
 * references, groups, routes and streets supply the values of a FiltroMovimento, which DadosCarga
 * and DadosRetorno turn into one row per connection through the shared dadosDoRoteiro. The detail
 * queries then take the keys of one connection. Most results pass through tabela into a
 * TabelaMovimento, whose texto picks the format from the column name, so the aliases in the SQL
 * also decide how a value is shown.
 */
#include "movement_inquiry.h"

#include "core/app/brazilian_locale.h"
#include "core/billing/number_format.h"
#include "core/data/database.h"
#include "core/data/sql_date.h"
#include "core/data/sql_query.h"
#include "movement_keys.h"
#include "route_lists.h"

#include <QSqlRecord>

namespace tarvelo::online {

using data::SqlQuery;

namespace {

// Runs a query whose values are already bound and copies the whole result, so the table outlives
// the query. The column names are filled even when no row comes back, which leaves a grid its
// headings.
TabelaMovimento tabela(SqlQuery& q)
{
    q.exec();
    TabelaMovimento t;
    const QSqlRecord record = q.record();
    // Lower case makes the names independent of how the database reports them; tipoDaColuna and
    // the lookup by name compare case-sensitively.
    for (int i = 0; i < record.count(); ++i)
        t.colunas << record.fieldName(i).toLower();
    while (q.next()) {
        QVariantList linha;
        for (int i = 0; i < record.count(); ++i)
            linha << q.value(i);
        t.linhas << linha;
    }
    return t;
}

// The registration of the connection, common to the loaded and the returned rows.
const char* kJuncoes = " left join movimento.ACQ_TIPO_ENTREGA T on T.seq_tipo_entrega = X.seq_tipo_entrega"
                       " left join movimento.ACQ_AGENTE G on G.cod_agente = X.cod_agente"
                       " left join movimento.ACQ_MATRICULA M on M.seq_matricula = X.seq_matricula"
                       " left join movimento.ACQ_PESSOA P on P.seq_pessoa = M.seq_pessoa_proprietario"
                       " left join movimento.ACQ_LOGRADOURO L on L.seq_logradouro = M.seq_logradouro"
                       " and L.seq_localidade = M.seq_localidade";

// Ends in a comma, so further columns must follow it in the select. The aliases M, P and L come
// from kJuncoes, and X is the main table named by the caller.
const char* kColunasCadastro =
    "X.cod_referencia as referencia, M.seq_rota, X.seq_roteiro, M.seq_leitura, M.des_inscricao_imobiliaria, "
    "X.seq_matricula as matricula, P.des_nome as nome, P.des_telefone as telefone, "
    "M.seq_logradouro as codlogradouro, L.des_logradouro as endereco, M.val_numero_imovel as numeroimovel, "
    "M.des_complemento as complemento, M.val_quantidade_moradores as qtdemoradores, ";

// `origem` must name its main table X, because the columns, joins and conditions refer to it.
// `colunas` and `origem` become part of the SQL text, while the filter values are bound. A
// matricula or logradouro of 0 makes its condition true for every row. The left joins keep
// connections without registration data, except under a street filter: M.seq_logradouro is then
// null and matches no street.
TabelaMovimento dadosDoRoteiro(data::Database& db, const QString& origem, const QString& colunas,
                               const FiltroMovimento& filtro)
{
    SqlQuery q(db,
               QStringLiteral("select %1%2 from %3%4 where X.cod_referencia = :ref and X.seq_roteiro = :s "
                              "and (:m = 0 or X.seq_matricula = :m) and (:l = 0 or M.seq_logradouro = :l) "
                              "order by X.seq_roteiro, M.seq_leitura, X.seq_matricula")
                   .arg(QLatin1String(kColunasCadastro), colunas, origem, QLatin1String(kJuncoes)));
    q.bind(QStringLiteral(":ref"), filtro.codReferencia)
        .bind(QStringLiteral(":s"), ChaveRoteiro(filtro.grupo, filtro.rota))
        .bind(QStringLiteral(":m"), filtro.matricula)
        .bind(QStringLiteral(":l"), filtro.logradouro);
    return tabela(q);
}

enum class Tipo { Texto, Data, Valor, Contagem };

// Goes by the name alone, so a new column or alias needs a name that fits its format. For example,
// dat_vencimento is a date, val_valor_faturado an amount and val_consumo_medido a count, while
// val_leitura_real matches no rule and stays plain text.
Tipo tipoDaColuna(const QString& nome)
{
    if (nome.startsWith(QLatin1String("dat_")))
        return Tipo::Data;
    if (nome == QLatin1String("valor") || nome.startsWith(QLatin1String("val_valor")) ||
        nome == QLatin1String("val_parcela"))
        return Tipo::Valor;
    if (nome.startsWith(QLatin1String("val_consumo")) || nome == QLatin1String("val_numero_economia"))
        return Tipo::Contagem;
    return Tipo::Texto;
}

} // namespace

data::ConnectionSettings ConexaoConsultaMovimento(const app::Settings& settings)
{
    data::ConnectionSettings conexao = settings.connection;
    // User and password are replaced together, so the inquiry account is never paired with the
    // session's password; the other connection settings stay those of the session.
    if (!settings.inquiryUser.isEmpty()) {
        conexao.user = settings.inquiryUser;
        conexao.password = settings.inquiryPassword;
    }
    return conexao;
}

QString TabelaMovimento::texto(int linha, int coluna) const
{
    // QList::value returns a default for an index out of range, so a wrong row, or the column -1
    // of an unknown name, gives empty text.
    const QVariant v = linhas.value(linha).value(coluna);
    // Must come before the conversions: a null turned into a number would be 0 and show as a real
    // zero amount.
    if (v.isNull())
        return {};
    switch (tipoDaColuna(colunas.value(coluna))) {
    case Tipo::Data:
        return data::dateFromSql(v).toString(QStringLiteral("dd/MM/yyyy"));
    case Tipo::Valor:
        return billing::FormatarValor(v.toDouble(), app::localidadeBrasileira());
    case Tipo::Contagem:
        return billing::FormatarVolume(v.toLongLong(), app::localidadeBrasileira());
    case Tipo::Texto:
        break;
    }
    return v.toString().trimmed();
}

QStringList ReferenciasMovimento(data::Database& db)
{
    SqlQuery q(db,
               QStringLiteral("select cod_referencia from movimento.ACQ_MOVIMENTO group by cod_referencia "
                              "order by cod_referencia desc"));
    q.exec();
    QStringList lista;
    while (q.next())
        lista << q.toText(0).trimmed();
    return lista;
}

QList<int> GruposMovimento(data::Database& db, const QString& codReferencia)
{
    // The route key holds the group in the three digits above the last three. For 5012034, integer
    // division by 1000 gives 5012 and the remainder by 1000 gives group 12.
    SqlQuery q(db, QStringLiteral("select distinct (seq_roteiro / 1000) % 1000 from movimento.ACQ_MOVIMENTO "
                                  "where cod_referencia = :ref order by 1"));
    q.bind(QStringLiteral(":ref"), codReferencia);
    return Inteiros(q);
}

QList<int> RotasMovimento(data::Database& db, const QString& codReferencia, int grupo)
{
    // The last three digits of the key are the route: 5012034 gives route 34, listed when `grupo`
    // is 12.
    SqlQuery q(db,
               QStringLiteral("select distinct seq_roteiro % 1000 from movimento.ACQ_MOVIMENTO "
                              "where cod_referencia = :ref and (seq_roteiro / 1000) % 1000 = :g order by 1"));
    q.bind(QStringLiteral(":ref"), codReferencia).bind(QStringLiteral(":g"), grupo);
    return Inteiros(q);
}

QStringList LogradourosMovimento(data::Database& db)
{
    SqlQuery q(db, QStringLiteral("select des_logradouro, seq_logradouro from movimento.ACQ_LOGRADOURO "
                                  "order by des_logradouro, seq_logradouro"));
    q.exec();
    QStringList lista;
    // CodigoAposSeparador reads the code back from this text, so the middle dot and the code after
    // it must stay at the end. The code also tells streets of the same name apart.
    while (q.next())
        lista << q.toText(0).trimmed() + QStringLiteral(" · ") + QString::number(q.toInt(1));
    return lista;
}

int CodigoAposSeparador(const QString& entrada)
{
    // Searching from the end keeps a middle dot inside the street name from being taken for the
    // separator: "Rua A · B · 57" gives 57. Text without the dot, or without a number after it,
    // gives 0, which FiltroMovimento takes as every street.
    const qsizetype ponto = entrada.lastIndexOf(QChar(0x00B7));
    return ponto < 0 ? 0 : entrada.mid(ponto + 1).trimmed().toInt();
}

// Reads the loaded table directly as X, so it lists a connection whether or not the field has
// returned it.
TabelaMovimento DadosCarga(data::Database& db, const FiltroMovimento& filtro)
{
    return dadosDoRoteiro(
        db, QStringLiteral("movimento.ACQ_MOVIMENTO X"),
        QStringLiteral("X.cod_hidrometro, X.val_numero_digitos, X.val_consumo_medio, "
                       "X.dat_vencimento, X.dat_leitura_anterior, X.val_leitura_anterior, "
                       "X.val_consumo_troca, X.dat_troca, X.cod_agente, G.nom_agente, X.cod_banco, "
                       "X.cod_banco_agencia"),
        filtro);
}

// Starts from the returned rows, so a connection still without a return does not appear. Its
// loaded row is joined as A only to fill gaps.
TabelaMovimento DadosRetorno(data::Database& db, const FiltroMovimento& filtro)
{
    // What the field did not send back is what was loaded.
    const QString carregado = QStringLiteral("coalesce(X.%1, A.%1) as %1");
    // For each of these columns a returned null is replaced by the loaded value. The alias
    // restores the plain column name, which tipoDaColuna needs to format dates and consumption.
    QStringList colunas;
    for (const char* c : {"cod_hidrometro", "val_consumo_medio", "dat_vencimento", "dat_leitura_anterior",
                          "val_leitura_anterior", "val_consumo_troca", "dat_troca"})
        colunas << carregado.arg(QLatin1String(c));
    // diasconsumo is the number of days between the previous reading and the one made in the
    // field. It repeats the fallback for the previous date, so it agrees with the
    // dat_leitura_anterior shown in the same row.
    colunas << QStringLiteral(
                   "X.cod_agente, G.nom_agente, X.ind_entrega_especial, X.dat_leitura, X.val_leitura_real, "
                   "X.val_consumo_medido, X.val_consumo_atribuido, X.val_consumo_estimado, "
                   "X.val_leitura_atribuida, X.ind_leitura_divergente, X.val_numero_leituras, "
                   "X.des_banco_debito, "
                   "X.seq_tipo_entrega, T.des_tipo_entrega")
            << db.dialect().dayDiff(
                   QStringLiteral("coalesce(X.dat_leitura_anterior, A.dat_leitura_anterior)"),
                   QStringLiteral("X.dat_leitura")) +
                   QStringLiteral(" as diasconsumo");
    // The join needs all three keys: the same connection can be loaded for several references, and
    // matching on fewer would repeat its returned row.
    return dadosDoRoteiro(
        db,
        QStringLiteral("movimento.TRV_MOVIMENTO X left join movimento.ACQ_MOVIMENTO A "
                       "on A.seq_matricula = X.seq_matricula and A.seq_roteiro = X.seq_roteiro "
                       "and A.cod_referencia = X.cod_referencia"),
        colunas.join(QStringLiteral(", ")), filtro);
}

TabelaMovimento FaturaDoMovimento(data::Database& db, const QString& codReferencia, int matricula)
{
    // One row per charge and category of the bill. The left joins keep a line, with its amount,
    // even when the description of its charge or category is not registered.
    SqlQuery q(db, QStringLiteral("select C.des_categoria, F.val_numero_economia, F.val_consumo_faturado, "
                                  "T.des_taxa, F.val_valor_faturado, F.seq_fatura, F.cod_referencia, "
                                  "F.seq_matricula, F.seq_roteiro from movimento.TRV_FATURA_TAXA F "
                                  "left join movimento.ACQ_TAXA T on T.seq_taxa = F.seq_taxa "
                                  "left join movimento.ACQ_CATEGORIA C on C.seq_categoria = F.seq_categoria "
                                  "where F.cod_referencia = :ref and F.seq_matricula = :m "
                                  "order by F.seq_fatura, F.seq_taxa, F.seq_categoria"));
    q.bind(QStringLiteral(":ref"), codReferencia).bind(QStringLiteral(":m"), matricula);
    return tabela(q);
}

TabelaMovimento ServicosFaturados(data::Database& db, int seqRoteiro, int matricula,
                                  const QString& codReferencia)
{
    // Credits come out negative, so the rows can be added up: an installment of 15.50 with
    // ind_credito 'S' becomes -15.50. A null indicator counts as a debit. The alias "valor" is the
    // name that makes texto format the result as an amount.
    SqlQuery q(
        db, QStringLiteral("select des_servico, case when coalesce(ind_credito, '') = 'S' then -1 else 1 end "
                           "* val_parcela as valor from movimento.TRV_FATURA_SERVICO where seq_roteiro = :s "
                           "and seq_matricula = :m and cod_referencia = :ref order by des_servico"));
    q.bind(QStringLiteral(":s"), seqRoteiro)
        .bind(QStringLiteral(":m"), matricula)
        .bind(QStringLiteral(":ref"), codReferencia);
    return tabela(q);
}

TabelaMovimento ServicosSolicitados(data::Database& db, int matricula)
{
    // Filtered by connection only, so requests from every reference are listed. The requester is a
    // fixed text, the same in each row.
    SqlQuery q(
        db, QStringLiteral("select S.seq_servico, F.des_servico_fatura, 'Cliente em Campo' as solicitante "
                           "from movimento.TRV_MATRICULA_SERVICO S left join movimento.ACQ_SERVICO_FATURA F "
                           "on S.seq_servico = F.seq_servico_fatura where S.seq_matricula = :m "
                           "order by S.seq_servico"));
    q.bind(QStringLiteral(":m"), matricula);
    return tabela(q);
}

TabelaMovimento AlteracoesDoMovimento(data::Database& db, int matricula)
{
    // Also covers every reference and route of the connection. A change code outside the list, or
    // a null one, still gives a row, with an empty "tipo".
    SqlQuery q(db, QStringLiteral(
                       "select seq_item, case ind_dado_alterado when 'HD' then 'Hidrometro' "
                       "when 'DG' then 'N. Dígitos HD' when 'NI' then 'N. Imóvel' when 'NM' then 'Nome' "
                       "when 'CP' then 'Complemento' when 'LG' then 'Logradouro' when 'LH' then 'Local HD' "
                       "when 'CT' then 'Categoria' else '' end as tipo, des_conteudo_anterior, "
                       "des_conteudo_novo from movimento.TRV_MATRICULA_ALTERACAO where seq_matricula = :m "
                       "order by seq_item"));
    q.bind(QStringLiteral(":m"), matricula);
    return tabela(q);
}

QList<FotoMovimento> FotosDoMovimento(data::Database& db, int matricula, const QString& codReferencia,
                                      int seqRoteiro)
{
    SqlQuery q(db, QStringLiteral("select seq_matricula, seq_foto, arq_foto, des_caminho "
                                  "from movimento.TRV_MOVIMENTO_FOTO where seq_matricula = :m "
                                  "and cod_referencia = :ref and seq_roteiro = :s order by seq_foto"));
    q.bind(QStringLiteral(":m"), matricula)
        .bind(QStringLiteral(":ref"), codReferencia)
        .bind(QStringLiteral(":s"), seqRoteiro)
        .exec();
    QList<FotoMovimento> fotos;
    // The values are read by position, so the select list must keep the field order of
    // FotoMovimento. Each picture is held in memory whole, which makes the size of the result
    // depend on the photos of this one connection, reference and route.
    while (q.next())
        fotos << FotoMovimento{q.toInt(0), q.toInt(1), q.value(2).toByteArray(), q.toText(3).trimmed()};
    return fotos;
}

} // namespace tarvelo::online
