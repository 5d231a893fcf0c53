// The execution report's picture drawn with Qt Charts: 집행률 by 관 as bars against a line at
// the year's elapsed share, and the months' income and expense as columns. The screen shows
// the two charts; print and PDF (the screen's and the command line's) take them as one
// image, rendered without a window.
#pragma once

#include "statements/ExecutionChartData.h"

#include <QImage>

class QChart;

namespace ExecutionChart {

// The chart's height on a printed page (landscape A4 holds it under a few rows).
constexpr double kPrintHeightMm = 110;

// New charts (the caller owns them) of the data.
QChart* rateChart(const ExecutionChartData& data);
QChart* monthChart(const ExecutionChartData& data);

// Both charts side by side on a white image of `size` pixels. Needs a QApplication (the
// offscreen platform will do); a null image without one.
QImage render(const ExecutionChartData& data, const QSize& size = QSize(2400, 1000));

} // namespace ExecutionChart
