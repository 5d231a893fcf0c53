#include "report/ReportLayout.h"

#include "common/CommonUtil.h"

#include <QRegularExpression>

namespace {

// Stand-ins for the page numbers until the page count is known; private-use characters,
// which no stored text holds.
const QChar kPageMark(0xE000);
const QChar kPagesMark(0xE001);

struct Vars
{
    int line = 0;
    QDate date;
};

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
        m_limit = m_body.bottom() - (m_footer ? m_footer->height : 0);
    }

    LaidReport run()
    {
        const ReportBand* data = m_doc.tpl.band(BandKind::MasterData);
        const ReportBand* summary = m_doc.tpl.band(BandKind::Summary);
        startPage(true);
        if (data) {
            for (int i = 0; i < m_doc.rows.size(); ++i) {
                if (!fits(data->height) && m_rowsOnPage > 0) {
                    finishPage();
                    startPage(false);
                }
                place(*data, i);
                ++m_rowsOnPage;
            }
        }
        if (summary) {
            if (!fits(summary->height)) {
                finishPage();
                startPage(false);
            }
            place(*summary, -1);
        }
        finishPage();
        numberPages();
        return m_out;
    }

private:
    static constexpr double kSlack = 0.01;

    bool fits(double height) const { return m_y + height <= m_limit + kSlack; }

    void startPage(bool first)
    {
        m_out.pages << LaidPage();
        m_y = m_body.top();
        m_rowsOnPage = 0;
        if (first)
            if (const ReportBand* t = m_doc.tpl.band(BandKind::Title))
                place(*t, -1);
        if (const ReportBand* h = m_doc.tpl.band(BandKind::PageHeader))
            place(*h, -1);
    }

    void finishPage()
    {
        if (m_footer) {
            m_y = m_limit;
            place(*m_footer, -1);
        }
    }

    void place(const ReportBand& band, int row)
    {
        LaidPage& page = m_out.pages.last();
        page.bands << PlacedBand{band.kind, m_y, row, int(page.items.size()),
                                 int(band.objects.size())};
        static const QVariantMap none;
        const QVariantMap& values =
            row >= 0 ? m_doc.rows.at(row) : (m_doc.rows.isEmpty() ? none : m_doc.rows.first());
        const Vars vars{row + 1, m_doc.printDate};
        const QPointF origin(m_body.left(), m_y);
        for (const ReportObject& o : band.objects) {
            LaidItem it;
            it.kind = o.kind;
            it.band = band.kind;
            it.name = o.name;
            it.rect = o.rect.translated(origin);
            it.lineWidth = o.lineWidth;
            if (o.kind == ReportObject::Kind::Text) {
                it.text = o.literal ? o.text : expand(o.text, values, vars, o.format);
                it.fontFamily = ReportFontFamily(o.fontFamily);
                it.fontSize = o.fontSize;
                it.bold = o.bold;
                it.alignment = o.alignment;
                it.wordWrap = o.wordWrap;
                it.frame = o.frame;
            }
            page.items << it;
        }
        m_y += band.height;
    }

    void numberPages()
    {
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

QStringList ReportTextFields(const QString& text)
{
    QStringList names;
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
    if (format.startsWith(QLatin1String("#,#"))) {
        const QString clean = text.trimmed();
        bool numeric = false;
        clean.toDouble(&numeric);
        if (!numeric)
            return text;
        const qint64 v = NumStrToInt64(clean);
        if (v == 0 && format.endsWith(u';'))
            return QString();
        return FormatAmount(v);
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
            out += QStringLiteral("  %1 %2mm").arg(BandKindName(b.kind)).arg(b.top, 0, 'f', 1);
            out += b.row >= 0 ? QStringLiteral(" row %1\n").arg(b.row + 1) : QStringLiteral("\n");
            for (int i = b.firstItem; i < b.firstItem + b.itemCount; ++i) {
                const LaidItem& it = page.items.at(i);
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
    return Layouter(doc).run();
}
