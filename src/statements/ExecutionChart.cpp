#include "statements/ExecutionChart.h"

#include <cmath>

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsScene>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>

namespace ExecutionChart {

namespace {

QFont chartFont(int points, bool bold = false)
{
    QFont f(QStringLiteral("NanumGothic"));
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

QChart* newChart(const QString& title)
{
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->setTitleFont(chartFont(11, true));
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setFont(chartFont(9));
    chart->setBackgroundRoundness(0);
    return chart;
}

} // namespace

QChart* rateChart(const ExecutionChartData& data)
{
    QChart* chart =
        newChart(QStringLiteral("관별 집행률 (%1년 %2월말)").arg(data.year).arg(data.month));
    auto* bars = new QBarSeries;
    auto* spent = new QBarSet(QStringLiteral("집행률"));
    spent->setColor(QColor(0x3B, 0x7D, 0xD8));
    QStringList names;
    double top = 100;
    for (const ExecutionChartData::Section& s : data.sections) {
        names << s.name;
        *spent << s.rate();
        top = qMax(top, s.rate());
    }
    bars->append(spent);
    bars->setLabelsVisible(true);
    bars->setLabelsFormat(QStringLiteral("@value"));
    bars->setLabelsPrecision(3);
    chart->addSeries(bars);
    // The share of the year gone by, across every bar: a 관 above it spends ahead of time.
    auto* elapsed = new QLineSeries;
    elapsed->setName(ExecutionChartData::elapsedName(data.month));
    QPen pen(QColor(0xD8, 0x3B, 0x3B));
    pen.setWidth(3);
    pen.setStyle(Qt::DashLine);
    elapsed->setPen(pen);
    const qsizetype n = qMax<qsizetype>(names.size(), 1);
    elapsed->append(-0.5, data.elapsedPercent());
    elapsed->append(double(n) - 0.5, data.elapsedPercent());
    chart->addSeries(elapsed);

    auto* x = new QBarCategoryAxis;
    x->append(names.isEmpty() ? QStringList{QStringLiteral("(예산 없음)")} : names);
    x->setLabelsFont(chartFont(9));
    auto* y = new QValueAxis;
    // Room above the highest bar and above a line at 100%.
    y->setRange(0, std::ceil((top + 10) / 20.0) * 20);
    y->setLabelFormat(QStringLiteral("%d%%"));
    y->setTitleText(ExecutionChartData::rateAxisTitle());
    y->setLabelsFont(chartFont(8));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    bars->attachAxis(x);
    bars->attachAxis(y);
    // The line runs over the category axis' own range (-0.5 … n-0.5) on a hidden value axis.
    auto* lineX = new QValueAxis;
    lineX->setRange(-0.5, double(n) - 0.5);
    lineX->setVisible(false);
    chart->addAxis(lineX, Qt::AlignTop);
    elapsed->attachAxis(lineX);
    elapsed->attachAxis(y);
    return chart;
}

QChart* monthChart(const ExecutionChartData& data)
{
    QChart* chart = newChart(QStringLiteral("월별 수입·지출 (%1년)").arg(data.year));
    auto* bars = new QBarSeries;
    auto* in = new QBarSet(QStringLiteral("수입"));
    auto* out = new QBarSet(QStringLiteral("지출"));
    in->setColor(QColor(0x4C, 0xAF, 0x50));
    out->setColor(QColor(0xE0, 0x8A, 0x2E));
    QStringList months;
    qint64 top = 0;
    for (int m = 1; m <= 12; ++m) {
        // Bare numbers under an axis titled 월: "10월" … would be cut short on a narrow chart.
        months << QString::number(m);
        // In thousands of won: the axis stays readable for a year of millions.
        *in << double(data.income[m - 1]) / 1000.0;
        *out << double(data.expense[m - 1]) / 1000.0;
        top = qMax(top, qMax(data.income[m - 1], data.expense[m - 1]));
    }
    bars->append(in);
    bars->append(out);
    chart->addSeries(bars);
    auto* x = new QBarCategoryAxis;
    x->append(months);
    x->setTitleText(QStringLiteral("월"));
    x->setLabelsFont(chartFont(8));
    auto* y = new QValueAxis;
    y->setRange(0, top > 0 ? double(top) / 1000.0 * 1.1 : 1);
    y->applyNiceNumbers();
    y->setLabelFormat(QStringLiteral("%.0f"));
    y->setTitleText(QStringLiteral("천원"));
    y->setLabelsFont(chartFont(8));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    bars->attachAxis(x);
    bars->attachAxis(y);
    return chart;
}

QImage render(const ExecutionChartData& data, const QSize& size)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return QImage();
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const QSizeF half(size.width() / 2.0, size.height());
    // Laid out at a screen's size and scaled up, so fonts and lines keep their proportions.
    const QSizeF logical(half.width() / 2.5, half.height() / 2.5);
    QChart* charts[2] = {rateChart(data), monthChart(data)};
    for (int i = 0; i < 2; ++i) {
        QGraphicsScene scene;
        scene.addItem(charts[i]); // the scene owns and deletes it
        charts[i]->resize(logical);
        scene.setSceneRect(QRectF(QPointF(0, 0), logical));
        scene.render(&painter, QRectF(QPointF(i * half.width(), 0), half),
                     QRectF(QPointF(0, 0), logical));
    }
    painter.end();
    return image;
}

} // namespace ExecutionChart
