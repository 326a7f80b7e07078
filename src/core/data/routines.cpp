/*
 * Formats fixed-width fields, takes the first word of a name and finds the password in force on a
 * date.
 */
#include "routines.h"

#include "database.h"
#include "sql_query.h"

namespace tarvelo::data {

QString FC_COMPLETA_ZEROS(qint64 value, int width)
{
    return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

QString FC_COMPLETA_BRANCOS(const QString& text, int width)
{
    return text.leftJustified(width, QLatin1Char(' '));
}

QString FC_PRIMEIRO_NOME(const QString& name)
{
    return name.trimmed().section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
}

std::optional<QString> fc_busca_senha_coleta(Database& db, const QDateTime& date)
{
    // "is null" sorts false first, so among equal dates rows without sc_data_atualiz come last on
    // both backends, which by default place nulls differently.
    SqlQuery q(db,
               QStringLiteral(
                   "select sc_senha from senha_coleta where sc_data_vigencia <= %1 "
                   "order by sc_data_vigencia desc, sc_data_atualiz is null, sc_data_atualiz desc limit 1")
                   .arg(db.dialect().timestampParameter(QStringLiteral(":data"))));
    q.bind(QStringLiteral(":data"), date).exec();
    if (!q.next() || q.isNull(0))
        return std::nullopt;
    // Cut, then padded, so the length is exactly 10: "abc" gains seven blanks.
    return q.toText(0).left(10).leftJustified(10, QLatin1Char(' '));
}

} // namespace tarvelo::data
