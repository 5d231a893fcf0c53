/*
 * Turns a list's visible columns and rows into a report document: a title band, a page-header band
 * of column titles, one data band of ruled cells, an optional summary of trailer lines and a
 * footer with the date and page numbers. Column widths come from screen pixels converted to
 * millimetres and scaled to fill the page body. The data band's cells name fields c0, c1, … which
 * each row map fills with the column's display text, so cell k and key "c"+k must stay in step.
 */
#include "report/GridReport.h"

#include "common/DisplayFormat.h"

namespace {

// Example: a 200-pixel column is 200 × 25.4 / 96 ≈ 52.9 mm before scaling.
constexpr double kMmPerPixel = 25.4 / 96; // column widths are screen pixels at 96 dpi
constexpr double kFontSize = 9;
constexpr double kRowHeight = 6;

ReportObject textObject(const QRectF& rect, const QString& text, double size,
                        Qt::Alignment alignment, bool literal)
{
    ReportObject o;
    o.rect = rect;
    o.text = text;
    o.literal = literal;
    o.fontSize = size;
    o.alignment = alignment;
    return o;
}

} // namespace

ReportDocument GridReportDocument(const QString& title, const QString& subtitle,
                                  const GridColumns& columns, GridRows& rows,
                                  const QDate& printDate, const QStringList& trailer)
{
    QList<int> shown;
    double natural = 0;
    for (int i = 0; i < columns.size(); ++i)
        if (!columns.at(i).hidden && columns.at(i).width > 0) {
            shown << i;
            natural += columns.at(i).width * kMmPerPixel;
        }

    ReportDocument doc;
    doc.printDate = printDate;
    ReportTemplate& tpl = doc.tpl;
    tpl.name = title;
    // The natural width is compared with the body of the page as constructed, and width is read
    // only after the flag is set.
    tpl.page.landscape = natural > tpl.page.body().width();
    const double width = tpl.page.body().width();
    const double scale = natural > 0 ? width / natural : 1;
    // Example: 300 mm of columns on a 270 mm body gives scale 0.9, 8.1 pt text and 5.4 mm rows;
    // 100 mm on 190 mm stretches the columns by 1.9 but keeps 9 pt and 6 mm. The floors of 5 pt
    // and 4 mm take over below shrinks of 5/9 and 2/3.
    const double shrink = qMin(1.0, scale); // never larger than the screen's proportions
    const double font = qMax(5.0, kFontSize * shrink);
    const double rowHeight = qMax(4.0, kRowHeight * shrink);

    ReportBand head{BandKind::Title, 18, {}};
    ReportObject t = textObject(QRectF(0, 0, width, 10), title, 16, Qt::AlignCenter, true);
    t.bold = true;
    head.objects << t << textObject(QRectF(0, 10, width, 6), subtitle, 10, Qt::AlignCenter, true);

    ReportBand header{BandKind::PageHeader, rowHeight + 1, {}};
    ReportBand data{BandKind::MasterData, rowHeight, {}};
    double x = 0;
    for (int k = 0; k < shown.size(); ++k) {
        const GridColumn& c = columns.at(shown.at(k));
        // The last column takes what rounding left, so the rules meet the right margin.
        const double w = k + 1 == shown.size() ? width - x : c.width * kMmPerPixel * scale;
        ReportObject h =
            textObject(QRectF(x, 0, w, rowHeight + 1), c.title, font, Qt::AlignCenter, true);
        h.bold = true;
        h.frame = ReportFrame{true, true, true, true, 0.3};
        header.objects << h;
        const Qt::Alignment align =
            (c.isNumber() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        // The placeholder names this cell's key in the row map and is expanded at layout time
        // because literal is false; titles are literal, so brackets in them print as they are.
        ReportObject cell = textObject(QRectF(x, 0, w, rowHeight), QStringLiteral("[c%1]").arg(k),
                                       font, c.isNumber() ? align : c.alignment, false);
        cell.frame = ReportFrame{true, false, true, true, 0.2};
        data.objects << cell;
        x += w;
    }

    ReportBand footer{BandKind::PageFooter, 8, {}};
    footer.objects << textObject(QRectF(0, 2, width / 3, 6), QStringLiteral("출력일 : [Date]"), 8,
                                 Qt::AlignLeft | Qt::AlignVCenter, false)
                   << textObject(QRectF(width / 3, 2, width / 3, 6),
                                 QStringLiteral("- [Page#] / [TotalPages#] -"), 8, Qt::AlignCenter,
                                 false);
    tpl.bands << head << header << data;
    if (!trailer.isEmpty()) {
        // Each trailer line is 6 mm high under a 2 mm gap: three lines make a 20 mm band, with
        // lines at 2, 8 and 14 mm.
        ReportBand summary{BandKind::Summary, 2 + 6 * double(trailer.size()), {}};
        for (int i = 0; i < trailer.size(); ++i) {
            ReportObject line = textObject(QRectF(0, 2 + 6 * i, width, 6), trailer.at(i), 9,
                                           Qt::AlignLeft | Qt::AlignVCenter, true);
            line.bold = true;
            summary.objects << line;
        }
        tpl.bands << summary;
    }
    tpl.bands << footer;

    const int count = rows.count();
    // Stops early if the source cannot reach a row. k counts visible columns only, while the value
    // is read by the source column's index.
    for (int r = 0; r < count && rows.seek(r); ++r) {
        QVariantMap row;
        for (int k = 0; k < shown.size(); ++k)
            row.insert(QStringLiteral("c%1").arg(k),
                       DisplayText(columns.at(shown.at(k)), rows.value(shown.at(k))));
        doc.rows << row;
    }
    return doc;
}
