#pragma once

#include <QSet>
#include <QStyledItemDelegate>

namespace tarvelo::gui {

// How grids show stored values: dates as dd/MM/yyyy (with the time when it
// is not midnight), reference months as MM/yyyy, flags of boolean columns as
// "Sim" / "Não", the money columns a window names with thousands separators
// and two decimals, and the secret columns it names (passwords) masked.
// Column kinds come from the schema by name.
class ColumnFormatDelegate : public QStyledItemDelegate {
public:
    ColumnFormatDelegate(QStringList columnNames, QSet<QString> moneyColumns, QSet<QString> secretColumns,
                         QObject* parent);
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QStringList m_columnNames; // lower case, by model column
    QSet<QString> m_money;     // lower case
    QSet<QString> m_secret;    // lower case
};

// The text of one stored value as a grid shows it.
QString formatStoredValue(const QString& columnName, const QVariant& value, bool money,
                          const QLocale& locale);

} // namespace tarvelo::gui
