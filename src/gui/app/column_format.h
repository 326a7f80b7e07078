#pragma once

#include <QSet>
#include <QStyledItemDelegate>

namespace tarvelo::gui {

// How grids show stored values: dates as dd/MM/yyyy (with the time when it
// is not midnight), flags of boolean columns as "Sim" / "Não", and the money
// columns a window names with thousands separators and two decimals, in the
// workstation's number format. Column kinds come from the schema by name.
class ColumnFormatDelegate : public QStyledItemDelegate {
public:
    ColumnFormatDelegate(QStringList columnNames, QSet<QString> moneyColumns, QObject* parent);
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QStringList m_columnNames; // lower case, by model column
    QSet<QString> m_money;     // lower case
};

// The text of one stored value as a grid shows it.
QString formatStoredValue(const QString& columnName, const QVariant& value, bool money,
                          const QLocale& locale);

} // namespace tarvelo::gui
