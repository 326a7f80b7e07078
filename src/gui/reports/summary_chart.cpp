/*
 * Draws a billing summary as grouped bars with one set per series, months along the bottom and
 * values on the left. Each call to mostrar builds a complete new chart and swaps it into the
 * permanent view, so nothing of the previous summary carries over. salvarPng captures that view as
 * it stands.
 */
#include "summary_chart.h"

#include "core/app/brazilian_locale.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QVBoxLayout>
#include <QValueAxis>

namespace tarvelo::gui {

SummaryChart::SummaryChart(QWidget* parent)
    : QWidget(parent)
    , m_vista(new QChartView(this))
{
    m_vista->setObjectName(QStringLiteral("chtResumo"));
    m_vista->setRenderHint(QPainter::Antialiasing);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_vista);
}

void SummaryChart::mostrar(const reports::Grafico& grafico)
{
    auto* chart = new QChart;
    chart->setTitle(grafico.titulo);
    chart->setLocalizeNumbers(true);
    chart->setLocale(app::localidadeBrasileira());
    auto* barras = new QBarSeries(chart);
    // Highest value over all the series; it sizes the value axis below.
    qint64 maior = 0;
    for (const reports::SerieGrafico& serie : grafico.series) {
        auto* conjunto = new QBarSet(serie.nome, barras);
        // "aqua" is drawn as cyan; other colour names go to QColor unchanged.
        conjunto->setColor(QColor(serie.cor == QLatin1String("aqua") ? QStringLiteral("cyan") : serie.cor));
        for (qint64 v : serie.valores) {
            *conjunto << static_cast<double>(v);
            maior = std::max(maior, v);
        }
        barras->append(conjunto);
    }
    chart->addSeries(barras);
    auto* meses = new QBarCategoryAxis(chart);
    meses->append(grafico.meses);
    chart->addAxis(meses, Qt::AlignBottom);
    barras->attachAxis(meses);
    auto* valores = new QValueAxis(chart);
    valores->setLabelFormat(QStringLiteral("%.0f"));
    // Leaves 10% of headroom above the tallest bar: a maximum of 200 gives an axis up to 220. With
    // no positive value the axis runs from 0 to 1, since a range of zero height could not be
    // drawn.
    valores->setRange(0, maior > 0 ? static_cast<double>(maior) * 1.1 : 1);
    chart->addAxis(valores, Qt::AlignLeft);
    barras->attachAxis(valores);
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignBottom);
    // setChart hands ownership of the previous chart back to the caller, so it is fetched before
    // the swap and deleted after it.
    QChart* antigo = m_vista->chart();
    m_vista->setChart(chart);
    delete antigo;
}

bool SummaryChart::salvarPng(const QString& arquivo)
{
    // grab renders the widget at its current size, which therefore sets the size of the image.
    return m_vista->grab().save(arquivo, "PNG");
}

} // namespace tarvelo::gui
