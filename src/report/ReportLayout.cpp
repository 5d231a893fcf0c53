/*
 * Lays a ReportDocument out into pages of positioned items. Layouter places the bands in a fixed
 * order: the title once on the first page, the page header at the top of each page, the data band
 * once per row (grown for wrapped text), the summary once after the last row, and the footer
 * pinned to the bottom of each page. Each text is expanded from its row and the print date as it
 * is placed. Page numbers go in as marker characters and are replaced once the page count is
 * known. The ReportDocument helpers edit the template before this runs, and dump gives a text form
 * of the result.
 */
#include "report/ReportLayout.h"

#include "common/CommonUtil.h"
#include "common/DisplayFormat.h"

#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>

namespace {

// Stand-ins for the page numbers until the page count is known; private-use characters,
// which no stored text holds.
const QChar kPageMark(0xE000);
const QChar kPagesMark(0xE001);

// The values of the built-in names for one placement: line is the 1-based row number, and 0 for
// bands without a row.
struct Vars
{
    int line = 0;
    QDate date;
};

// Copies text up to each '[', replaces the part up to the next ']' and continues after it, so an
// inserted value is never scanned again. A '[' with no ']' after it is copied with the rest as it
// is. Example: "No [Line#]: [ qty ]" for row 3 whose qty is 5 gives "No 3: 5".
QString expand(const QString& text, const QVariantMap& row, const Vars& vars, const QString& format)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(u'[', i);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u']', open + 1);
        if (open < 0 || close < 0) {
            out += text.mid(i);
            break;
        }
        out += text.mid(i, open - i);
        const QString name = text.mid(open + 1, close - open - 1).trimmed();
        if (name == QLatin1String("Line#"))
            out += QString::number(vars.line);
        else if (name == QLatin1String("Page#"))
            out += kPageMark;
        else if (name == QLatin1String("TotalPages#"))
            out += kPagesMark;
        else if (name == QLatin1String("Date"))
            out += vars.date.toString(QStringLiteral("yyyy-MM-dd"));
        else
            out += ReportFieldText(row.value(name), format);
        i = close + 1;
    }
    return out;
}

// Height in mm that a wrapped text needs in its object's width, frame padding included.
double wrappedHeight(const ReportObject& o, const QString& text)
{
    // Measures at 600 dpi on a 1×1 image set to that resolution, where k is about 23.6 pixels per
    // mm, so the metrics do not depend on a screen.
    constexpr double dpi = 600;
    constexpr double k = dpi / 25.4;
    static QImage probe = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(k * 1000));
        image.setDotsPerMeterY(qRound(k * 1000));
        return image;
    }();
    QFont font(ReportFontFamily(o.fontFamily));
    font.setPointSizeF(o.fontSize);
    font.setBold(o.bold);
    const QFontMetricsF metrics(font, &probe);
    // The usable width leaves out the horizontal padding on both sides and is at least one pixel;
    // the 1e7-high box lets the text run as long as it needs.
    const double width = (o.rect.width() - 2 * kReportTextPaddingH) * k;
    const QRectF needed = metrics.boundingRect(QRectF(0, 0, qMax(width, 1.0), 1e7),
                                               int(o.alignment) | Qt::TextWordWrap, text);
    // A little slack: the device the page is painted on may hint the glyphs differently.
    return needed.height() / k + 2 * kReportTextPaddingV + 0.3;
}

// The same four names that expand treats specially; unknownFields does not report them.
bool isBuiltIn(const QString& name)
{
    return name == QLatin1String("Line#") || name == QLatin1String("Page#") ||
           name == QLatin1String("TotalPages#") || name == QLatin1String("Date");
}

class Layouter
{
public:
    explicit Layouter(const ReportDocument& doc) : m_doc(doc)
    {
        m_out.page = doc.tpl.page;
        m_body = doc.tpl.page.body();
        m_footer = doc.tpl.band(BandKind::PageFooter);
        // The lowest y a band may reach on a page: the body's bottom less the footer's height,
        // which finishPage then fills.
        m_limit = m_body.bottom() - (m_footer ? m_footer->height : 0);
    }

    LaidReport run()
    {
        const ReportBand* data = m_doc.tpl.band(BandKind::MasterData);
        const ReportBand* summary = m_doc.tpl.band(BandKind::Summary);
        startPage(true);
        if (data) {
            for (int i = 0; i < m_doc.rows.size(); ++i) {
                const double height = heightOf(*data, i);
                // A row that does not fit moves to a new page, but not off a page with no rows
                // yet: there it is placed anyway instead of leaving a page without rows.
                if (!fits(height) && m_rowsOnPage > 0) {
                    finishPage();
                    startPage(false);
                }
                place(*data, i, height);
                ++m_rowsOnPage;
            }
        }
        if (summary) {
            // The summary is never split. If it does not fit, it starts a new page that has the
            // page header but no title, and it is placed at its own height, without growth.
            if (!fits(summary->height)) {
                finishPage();
                startPage(false);
            }
            // Row -1 makes the summary's fields read the first row's values.
            place(*summary, -1);
        }
        // The last page gets its footer too. Numbering runs only after every page exists, because
        // the total is needed.
        finishPage();
        numberPages();
        return m_out;
    }

private:
    // A tolerance in mm, so bands whose heights add up to exactly the limit are not pushed off by
    // rounding.
    static constexpr double kSlack = 0.01;

    bool fits(double height) const { return m_y + height <= m_limit + kSlack; }

    void startPage(bool first)
    {
        m_out.pages << LaidPage();
        m_y = m_body.top();
        m_rowsOnPage = 0;
        // The title goes only on the first page, above the page header.
        if (first)
            if (const ReportBand* t = m_doc.tpl.band(BandKind::Title))
                place(*t, -1);
        if (const ReportBand* h = m_doc.tpl.band(BandKind::PageHeader))
            place(*h, -1);
    }

    void finishPage()
    {
        if (m_footer) {
            // The footer always sits at m_limit, however little of the page was filled.
            m_y = m_limit;
            place(*m_footer, -1);
        }
    }

    const QVariantMap& values(int row) const
    {
        static const QVariantMap none;
        // Bands without a row (-1) see the first row, or an empty map when there are no rows, in
        // which case their fields print empty.
        return row >= 0 ? m_doc.rows.at(row) : (m_doc.rows.isEmpty() ? none : m_doc.rows.first());
    }

    QString textOf(const ReportObject& o, int row) const
    {
        // Line# is row + 1, so the first data row is 1 and bands without a row give 0.
        return o.literal ? o.text
                         : expand(o.text, values(row), Vars{row + 1, m_doc.printDate}, o.format);
    }

    // The band's height for this row: its own, or more when it grows for a wrapped text. A
    // band never grows past what a page can hold under its header.
    double heightOf(const ReportBand& band, int row) const
    {
        double height = band.height;
        if (!band.grow)
            return height;
        // Only word-wrapped texts whose bottom lies on the band's bottom edge can grow the band;
        // the height needed is the object's top plus its wrapped height. Example: a 6 mm band
        // whose text at top 0 needs 14.2 mm becomes 14.2 mm.
        for (const ReportObject& o : band.objects)
            if (o.kind == ReportObject::Kind::Text && o.wordWrap && reachesBottom(o, band))
                height = qMax(height, o.rect.top() + wrappedHeight(o, textOf(o, row)));
        double room = m_limit - m_body.top();
        if (const ReportBand* h = m_doc.tpl.band(BandKind::PageHeader))
            room -= h->height;
        // The cap is the body between the page header and the footer, but never less than the
        // band's own height.
        return qMin(height, qMax(room, band.height));
    }

    static bool reachesBottom(const ReportObject& o, const ReportBand& band)
    {
        // 0.05 mm absorbs rounding in the template's coordinates.
        return qAbs(o.rect.bottom() - band.height) < 0.05;
    }

    void place(const ReportBand& band, int row) { place(band, row, band.height); }

    void place(const ReportBand& band, int row, double height)
    {
        LaidPage& page = m_out.pages.last();
        // The band records where its items start in page.items and how many there are, so dump can
        // list them under it.
        page.bands << PlacedBand{band.kind, m_y, row, int(page.items.size()),
                                 int(band.objects.size())};
        const double extra = height - band.height;
        const QPointF origin(m_body.left(), m_y);
        for (const ReportObject& o : band.objects) {
            LaidItem it;
            it.kind = o.kind;
            it.band = band.kind;
            it.name = o.name;
            // Template rects are relative to the band; translating them by the body's left edge
            // and the current y makes them sheet millimetres.
            it.rect = o.rect.translated(origin);
            // Objects touching the bottom grow with the band so their frames reach its new bottom
            // edge; lines keep their ends.
            if (extra > 0 && o.kind != ReportObject::Kind::Line && reachesBottom(o, band))
                it.rect.setHeight(it.rect.height() + extra);
            it.lineWidth = o.lineWidth;
            it.picture = o.picture;
            if (o.kind == ReportObject::Kind::Text) {
                it.text = textOf(o, row);
                it.fontFamily = ReportFontFamily(o.fontFamily);
                it.fontSize = o.fontSize;
                it.bold = o.bold;
                it.alignment = o.alignment;
                it.wordWrap = o.wordWrap;
                it.frame = o.frame;
            }
            page.items << it;
        }
        m_y += height;
    }

    void numberPages()
    {
        // Every item is rewritten once all pages exist: on page 2 of 5 the markers become "2" and
        // "5".
        const QString total = QString::number(m_out.pages.size());
        for (int p = 0; p < m_out.pages.size(); ++p)
            for (LaidItem& it : m_out.pages[p].items) {
                it.text.replace(kPageMark, QString::number(p + 1));
                it.text.replace(kPagesMark, total);
            }
    }

    const ReportDocument& m_doc;
    LaidReport m_out;
    QRectF m_body;
    const ReportBand* m_footer = nullptr;
    double m_limit = 0;
    double m_y = 0;
    int m_rowsOnPage = 0;
};

} // namespace

bool ReportDocument::setText(const QString& name, const QString& text)
{
    ReportObject* o = tpl.findObject(name);
    if (!o || o->kind != ReportObject::Kind::Text)
        return false;
    o->text = text;
    // Marked literal, so brackets in the given text print as they are.
    o->literal = true;
    return true;
}

bool ReportDocument::bindField(const QString& name, const QString& field)
{
    ReportObject* o = tpl.findObject(name);
    if (!o || o->kind != ReportObject::Kind::Text)
        return false;
    o->text = u'[' + field + u']';
    o->literal = false;
    return true;
}

void ReportDocument::addSummaryPicture(const QImage& picture, double heightMm)
{
    ReportBand* summary = nullptr;
    // If the template has several summary bands, the loop leaves the last one, and that band
    // receives the picture.
    for (ReportBand& b : tpl.bands)
        if (b.kind == BandKind::Summary)
            summary = &b;
    if (!summary) {
        tpl.bands << ReportBand{BandKind::Summary, 0, {}};
        summary = &tpl.bands.last();
    }
    ReportObject o;
    o.kind = ReportObject::Kind::Picture;
    // Placed 2 mm under what the summary already holds, and the band grows by those 2 mm plus the
    // picture's height: an empty summary given a 60 mm chart becomes 62 mm.
    o.rect = QRectF(0, summary->height + 2, tpl.page.body().width(), heightMm);
    o.picture = picture;
    summary->objects << o;
    summary->height += heightMm + 2;
}

QStringList ReportTextFields(const QString& text)
{
    QStringList names;
    // Matches brackets that hold no other bracket; each name is trimmed, as expand trims it.
    static const QRegularExpression field(QStringLiteral("\\[([^\\[\\]]*)\\]"));
    for (auto it = field.globalMatch(text); it.hasNext();)
        names << it.next().captured(1).trimmed();
    return names;
}

QStringList ReportDocument::unknownFields(const QStringList& fields) const
{
    QStringList unknown;
    for (const ReportBand& b : tpl.bands)
        for (const ReportObject& o : b.objects)
            for (const QString& name : o.literal ? QStringList() : ReportTextFields(o.text))
                if (!isBuiltIn(name) && !fields.contains(name) && !unknown.contains(name))
                    unknown << name;
    return unknown;
}

QString ReportFieldText(const QVariant& value, const QString& format)
{
    if (value.isNull())
        return QString();
    const QString text = value.toString();
    // Only formats starting with "#,#" are amount formats; a value that does not parse as a number
    // after trimming is returned untouched.
    if (format.startsWith(QLatin1String("#,#"))) {
        const QString clean = text.trimmed();
        bool numeric = false;
        clean.toDouble(&numeric);
        if (!numeric)
            return text;
        return FormatDisplayNumber(format, NumStrToInt64(clean));
    }
    return text;
}

QStringList LaidPage::texts() const
{
    QStringList out;
    for (const LaidItem& it : items)
        if (it.kind == ReportObject::Kind::Text && !it.text.isEmpty())
            out << it.text;
    return out;
}

QString LaidReport::dump() const
{
    QString out;
    for (int p = 0; p < pages.size(); ++p) {
        out += QStringLiteral("page %1\n").arg(p + 1);
        const LaidPage& page = pages.at(p);
        for (const PlacedBand& b : page.bands) {
            // One line per band: its kind, its top in mm with one decimal and, for data bands, the
            // 1-based row.
            out += QStringLiteral("  %1 %2mm").arg(BandKindName(b.kind)).arg(b.top, 0, 'f', 1);
            out += b.row >= 0 ? QStringLiteral(" row %1\n").arg(b.row + 1) : QStringLiteral("\n");
            for (int i = b.firstItem; i < b.firstItem + b.itemCount; ++i) {
                const LaidItem& it = page.items.at(i);
                if (it.kind == ReportObject::Kind::Picture) {
                    out += QStringLiteral("    picture %1x%2mm\n")
                               .arg(it.rect.width(), 0, 'f', 1)
                               .arg(it.rect.height(), 0, 'f', 1);
                    continue;
                }
                // Other kinds are skipped, and so are texts with neither a name nor content;
                // newlines are escaped so each item stays on one line.
                if (it.kind != ReportObject::Kind::Text || (it.name.isEmpty() && it.text.isEmpty()))
                    continue;
                out += QStringLiteral("    %1: %2\n")
                           .arg(it.name.isEmpty() ? QStringLiteral("-") : it.name,
                                QString(it.text).replace(u'\n', QLatin1String("\\n")));
            }
        }
    }
    return out;
}

LaidReport LayOutReport(const ReportDocument& doc)
{
    // The Layouter holds a reference to doc, so it lives only for this call.
    return Layouter(doc).run();
}
