#pragma once

#include "core/reports/billing_summary.h"

#include <QWidget>

class QChartView;

namespace tarvelo::gui {

// A bar chart of the billing summary: one bar position per month, labelled
// "MM/yyyy", each series in its colour, values in the Brazilian format.
class SummaryChart : public QWidget {
    Q_OBJECT
public:
    explicit SummaryChart(QWidget* parent = nullptr);

    void mostrar(const reports::Grafico& grafico);
    // The chart as a PNG file; false when it cannot be written.
    bool salvarPng(const QString& arquivo);

private:
    QChartView* m_vista;
};

} // namespace tarvelo::gui
