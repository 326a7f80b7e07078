/*
 * Turns stored values into the text a grid cell shows. The delegate finds the column's lower-case
 * name by position, masks it if secret, and otherwise hands the value to formatStoredValue, which
 * picks the format from the money flag or from the column's kind in the schema.
 */
#include "column_format.h"

#include "core/data/schema/schema_tables.h"
#include "core/data/sql_date.h"

namespace tarvelo::gui {

QString formatStoredValue(const QString& columnName, const QVariant& value, bool money, const QLocale& locale)
{
    // Tested first, because a null money value would convert to zero and show as an amount.
    if (value.isNull())
        return {};
    if (money) {
        // Thousands separators even where the locale (C, say) leaves them out.
        QLocale grouped = locale;
        grouped.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
        return grouped.toString(value.toDouble(), 'f', 2);
    }
    // A column the schema does not know is treated as text.
    switch (data::kindOfColumn(columnName).value_or(data::ColumnKind::Text)) {
    case data::ColumnKind::Date: {
        const QDateTime dt = data::dateTimeFromSql(value);
        // A value that cannot be read as a date is shown as stored instead of leaving the cell
        // blank.
        if (!dt.isValid())
            return value.toString();
        if (columnName.endsWith(QLatin1String("referencia"), Qt::CaseInsensitive))
            return dt.toString(QStringLiteral("MM/yyyy")); // a month, stored as its first day
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd/MM/yyyy"))
                                        : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    }
    case data::ColumnKind::Boolean:
        return value.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
    default:
        return value.toString();
    }
}

ColumnFormatDelegate::ColumnFormatDelegate(QStringList columnNames, QSet<QString> moneyColumns,
                                           QSet<QString> secretColumns, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_columnNames(std::move(columnNames))
    , m_money(std::move(moneyColumns))
    , m_secret(std::move(secretColumns))
{
}

void ColumnFormatDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // value() gives an empty name for a column beyond the list, so such a cell gets the plain
    // treatment.
    const QString name = m_columnNames.value(index.column());
    const bool money = m_money.contains(name);
    const QVariant value = index.data(Qt::DisplayRole);
    if (m_secret.contains(name)) {
        // Six bullets whatever the length, so the mask does not reveal it; a null stays empty,
        // which tells a missing value from a hidden one.
        option->text = value.isNull() ? QString() : QString(6, QChar(0x2022));
        return;
    }
    option->text = formatStoredValue(name, value, money, option->locale);
    if (money)
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
}

} // namespace tarvelo::gui
