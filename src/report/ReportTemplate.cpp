/*
 * Turns the report template XML into a ReportTemplate with a streaming reader, checking as it
 * reads and stopping at the first problem. ParseReportTemplate walks the root's children: <page>
 * must come before any band, and <font> sets defaults for texts read after it. Each band goes
 * through readBand and readObject, which refuse unknown attributes, objects outside their band,
 * repeated bands or names, and too many objects. Reader keeps only the first error, with its line
 * number. Band heights are then checked against the page body, and *out is written only on
 * success.
 */
#include "report/ReportTemplate.h"

#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>

// Gives the printable area inside the margins on the sheet as it lies: A4 portrait with 10 mm
// margins is (10, 10, 190 x 277), and landscape is 277 x 190.
QRectF ReportPageSetup::body() const
{
    const QSizeF s = sheet();
    return QRectF(marginLeft, marginTop, s.width() - marginLeft - marginRight,
                  s.height() - marginTop - marginBottom);
}

// Returns the first band of that kind or nullptr; readBand refuses a second band of the same kind.
const ReportBand* ReportTemplate::band(BandKind kind) const
{
    for (const ReportBand& b : bands)
        if (b.kind == kind)
            return &b;
    return nullptr;
}

// An empty name never matches, so unnamed objects cannot be found. Bands and objects are searched
// in stored order.
ReportObject* ReportTemplate::findObject(const QString& name)
{
    for (ReportBand& b : bands)
        for (ReportObject& o : b.objects)
            if (!name.isEmpty() && o.name == name)
                return &o;
    return nullptr;
}

// Reuses the mutable search and hands the result back as a const pointer.
const ReportObject* ReportTemplate::findObject(const QString& name) const
{
    return const_cast<ReportTemplate*>(this)->findObject(name);
}

namespace {

struct BandName
{
    BandKind kind;
    const char* name;
};
// Maps each kind to its XML type value; readBand looks up by name and BandKindName looks up by
// kind.
constexpr BandName kBandNames[] = {{BandKind::Title, "title"},
                                   {BandKind::PageHeader, "pageHeader"},
                                   {BandKind::MasterData, "masterData"},
                                   {BandKind::Summary, "summary"},
                                   {BandKind::PageFooter, "pageFooter"}};

// Reads one element's attributes; the first problem is kept with the line it is on.
class Reader
{
public:
    explicit Reader(const QByteArray& xml) : m_xml(xml) {}

    QXmlStreamReader& xml() { return m_xml; }
    bool failed() const { return !m_error.isEmpty(); }
    QString error() const { return m_error; }

    // Later failures are ignored, so the message names the first cause, and the line comes from
    // the reader's current position.
    void fail(const QString& what)
    {
        if (m_error.isEmpty())
            m_error = QStringLiteral("%1번째 줄: %2").arg(m_xml.lineNumber()).arg(what);
    }

    // A misspelt attribute would silently fall back to its default: refuse it.
    bool onlyAttributes(std::initializer_list<const char*> allowed)
    {
        // Stops at the first attribute not in the list and names both the element and the
        // attribute.
        for (const QXmlStreamAttribute& a : m_xml.attributes()) {
            const bool known = std::any_of(allowed.begin(), allowed.end(), [&](const char* n) {
                return a.name() == QLatin1String(n);
            });
            if (!known) {
                fail(QStringLiteral("<%1>에 알 수 없는 속성 %2")
                         .arg(m_xml.name().toString(), a.name().toString()));
                return false;
            }
        }
        return true;
    }

    // Only an absent attribute gives the fallback; one that is present but empty returns empty
    // text.
    QString text(const char* name, const QString& fallback = QString())
    {
        const auto a = m_xml.attributes();
        const QString key = QString::fromLatin1(name);
        return a.hasAttribute(key) ? a.value(key).toString() : fallback;
    }

    // Absent or empty text gives the fallback and is an error only when required. Otherwise the
    // trimmed text must be a number of at least zero: " 12.5 " gives 12.5, while "-3" or "abc"
    // records an error and gives the fallback.
    double number(const char* name, double fallback, bool required)
    {
        const QString t = text(name);
        if (t.isEmpty()) {
            if (required)
                fail(QStringLiteral("<%1>에 %2 값이 없습니다")
                         .arg(m_xml.name().toString(), QString::fromLatin1(name)));
            return fallback;
        }
        bool ok = false;
        const double v = t.trimmed().toDouble(&ok);
        if (!ok || v < 0) {
            fail(QStringLiteral("<%1>의 %2 값 \"%3\"이(가) 올바른 수가 아닙니다")
                     .arg(m_xml.name().toString(), QString::fromLatin1(name), t));
            return fallback;
        }
        return v;
    }

    // Accepts exactly true, 1, false or 0 after trimming, and empty keeps the fallback; any other
    // value, such as "yes", records an error.
    bool flag(const char* name, bool fallback)
    {
        const QString t = text(name).trimmed();
        if (t.isEmpty())
            return fallback;
        if (t == QLatin1String("true") || t == QLatin1String("1"))
            return true;
        if (t == QLatin1String("false") || t == QLatin1String("0"))
            return false;
        fail(QStringLiteral("<%1>의 %2 값 \"%3\"은(는) true 또는 false여야 합니다")
                 .arg(m_xml.name().toString(), QString::fromLatin1(name), t));
        return fallback;
    }

private:
    QXmlStreamReader m_xml;
    QString m_error;
};

// Defaults are left and middle. An unknown value records an error, but the default for that axis
// is still combined into the result.
Qt::Alignment parseAlignment(Reader& r)
{
    Qt::Alignment h = Qt::AlignLeft;
    const QString align = r.text("align", QStringLiteral("left"));
    if (align == QLatin1String("center"))
        h = Qt::AlignHCenter;
    else if (align == QLatin1String("right"))
        h = Qt::AlignRight;
    else if (align != QLatin1String("left"))
        r.fail(QStringLiteral("align 값 \"%1\"은(는) left, center, right 중 하나여야 합니다")
                   .arg(align));
    Qt::Alignment v = Qt::AlignVCenter;
    const QString valign = r.text("valign", QStringLiteral("middle"));
    if (valign == QLatin1String("top"))
        v = Qt::AlignTop;
    else if (valign == QLatin1String("bottom"))
        v = Qt::AlignBottom;
    else if (valign != QLatin1String("middle"))
        r.fail(QStringLiteral("valign 값 \"%1\"은(는) top, middle, bottom 중 하나여야 합니다")
                   .arg(valign));
    return h | v;
}

// Reads space-separated side names in any order, where "all" sets all four, so "left bottom" rules
// two sides; repeating a side changes nothing. A missing frameWidth keeps the 0.2 mm default.
ReportFrame parseFrame(Reader& r)
{
    ReportFrame f;
    const QString sides = r.text("frame").trimmed();
    for (const QString& s : sides.split(u' ', Qt::SkipEmptyParts)) {
        if (s == QLatin1String("all"))
            f.left = f.top = f.right = f.bottom = true;
        else if (s == QLatin1String("left"))
            f.left = true;
        else if (s == QLatin1String("top"))
            f.top = true;
        else if (s == QLatin1String("right"))
            f.right = true;
        else if (s == QLatin1String("bottom"))
            f.bottom = true;
        else
            r.fail(QStringLiteral("frame 값 \"%1\"을(를) 알 수 없습니다").arg(s));
    }
    f.width = r.number("frameWidth", f.width, false);
    return f;
}

// Values from a <font> element, used for texts that give no font or size.
struct FontDefaults
{
    QString family;
    double size = 10;
};

// Each tag has its own attribute set, and <text> accepts every attribute that is not line-only; a
// refused attribute ends reading here.
bool readObject(Reader& r, const FontDefaults& font, const ReportBand& band, double width,
                ReportObject* o)
{
    const QStringView tag = r.xml().name();
    const bool known =
        tag == QLatin1String("line") ? r.onlyAttributes({"name", "x1", "y1", "x2", "y2", "width"})
        : tag == QLatin1String("rect")
            ? r.onlyAttributes({"name", "x", "y", "w", "h", "width"})
            : r.onlyAttributes({"name", "x", "y", "w", "h", "font", "size", "bold", "align",
                                "valign", "wrap", "format", "frame", "frameWidth"});
    if (!known)
        return false;
    o->name = r.text("name").trimmed();
    if (tag == QLatin1String("line")) {
        o->kind = ReportObject::Kind::Line;
        // The two ends are stored as corners, not normalised, so the line keeps its direction;
        // only the bounds check below uses a normalised copy.
        o->rect = QRectF(QPointF(r.number("x1", 0, true), r.number("y1", 0, true)),
                         QPointF(r.number("x2", 0, true), r.number("y2", 0, true)));
        o->lineWidth = r.number("width", o->lineWidth, false);
        // Moves past the element's end, so any content inside a <line> is skipped.
        r.xml().skipCurrentElement();
    } else {
        o->kind =
            tag == QLatin1String("rect") ? ReportObject::Kind::Rect : ReportObject::Kind::Text;
        o->rect = QRectF(r.number("x", 0, true), r.number("y", 0, true), r.number("w", 0, true),
                         r.number("h", 0, true));
        if (o->kind == ReportObject::Kind::Rect) {
            o->lineWidth = r.number("width", o->lineWidth, false);
            r.xml().skipCurrentElement();
        } else {
            o->fontFamily = r.text("font", font.family);
            o->fontSize = r.number("size", font.size, false);
            // number already refuses negatives, so this check is what catches a size of 0.
            if (o->fontSize <= 0)
                r.fail(QStringLiteral("글자 크기는 0보다 커야 합니다"));
            o->bold = r.flag("bold", false);
            o->alignment = parseAlignment(r);
            o->wordWrap = r.flag("wrap", false);
            o->format = r.text("format");
            if (!o->format.isEmpty() && o->format != QLatin1String("#,##0") &&
                o->format != QLatin1String("#,#0;"))
                r.fail(QStringLiteral("format 값 \"%1\"은(는) #,##0 또는 #,#0; 이어야 합니다")
                           .arg(o->format));
            o->frame = parseFrame(r);
            // Returns before reading the body, so an error in an attribute is not followed by
            // reading the text.
            if (r.failed())
                return false;
            // A child element inside a text sets an XML error on the reader, which ends reading
            // here.
            o->text = r.xml().readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
            if (r.xml().hasError())
                return false;
        }
    }
    if (r.failed())
        return false;
    // Only the right and bottom edges are checked, because number keeps coordinates from going
    // negative. With a body 190 mm wide, a box at x 0 with w 190.04 passes, while w 190.1 is
    // refused.
    const QRectF box = o->rect.normalized();
    constexpr double slack = 0.05; // rounding in hand-written coordinates
    if (box.right() > width + slack || box.bottom() > band.height + slack) {
        r.fail(QStringLiteral("개체 %1이(가) 띠(%2, %3 x %4mm) 밖으로 나갑니다")
                   .arg(o->name.isEmpty() ? QStringLiteral("<%1>").arg(tag.toString())
                                          : QStringLiteral("\"%1\"").arg(o->name),
                        BandKindName(band.kind))
                   .arg(width)
                   .arg(band.height));
        return false;
    }
    return true;
}

bool readBand(Reader& r, const FontDefaults& font, ReportTemplate* tpl)
{
    // A band whose type is not in kBandNames is refused below with its type named.
    if (!r.onlyAttributes({"type", "height", "grow"}))
        return false;
    const QString type = r.text("type");
    ReportBand band;
    bool known = false;
    for (const BandName& b : kBandNames)
        if (type == QLatin1String(b.name)) {
            band.kind = b.kind;
            known = true;
        }
    if (!known) {
        r.fail(QStringLiteral("띠 종류 \"%1\"을(를) 알 수 없습니다").arg(type));
        return false;
    }
    if (tpl->band(band.kind)) {
        r.fail(QStringLiteral("띠 %1이(가) 두 번 있습니다").arg(type));
        return false;
    }
    // Height is required; only the master data band must be above zero, so other bands may be 0
    // mm.
    band.height = r.number("height", 0, true);
    band.grow = r.flag("grow", false);
    if (r.failed())
        return false;
    if (band.kind == BandKind::MasterData && band.height <= 0) {
        r.fail(QStringLiteral("masterData 띠의 높이는 0보다 커야 합니다"));
        return false;
    }
    // Reads child elements until this band's end tag.
    while (r.xml().readNextStartElement()) {
        const QStringView tag = r.xml().name();
        if (tag != QLatin1String("text") && tag != QLatin1String("line") &&
            tag != QLatin1String("rect")) {
            r.fail(QStringLiteral("띠 안에 알 수 없는 요소 <%1>").arg(tag.toString()));
            return false;
        }
        // The count covers objects already kept in earlier bands plus those read into this band,
        // so the limit holds for the whole template.
        qsizetype count = band.objects.size();
        for (const ReportBand& b : tpl->bands)
            count += b.objects.size();
        if (count >= kMaxReportObjects) {
            r.fail(QStringLiteral("개체가 너무 많습니다 (%L1개까지)").arg(kMaxReportObjects));
            return false;
        }
        ReportObject o;
        if (!readObject(r, font, band, tpl->page.body().width(), &o))
            return false;
        // Names are checked against this band, which is not in tpl yet, and through findObject
        // against earlier bands; objects without names may repeat.
        const bool inBand = std::any_of(band.objects.cbegin(), band.objects.cend(),
                                        [&](const ReportObject& x) { return x.name == o.name; });
        if (!o.name.isEmpty() && (inBand || tpl->findObject(o.name))) {
            r.fail(QStringLiteral("개체 이름 \"%1\"이(가) 두 번 쓰였습니다").arg(o.name));
            return false;
        }
        band.objects << o;
    }
    // A band is added only when all its objects have been read, so findObject in later bands sees
    // its names.
    tpl->bands << band;
    return true;
}

} // namespace

QString BandKindName(BandKind kind)
{
    for (const BandName& b : kBandNames)
        if (b.kind == kind)
            return QString::fromLatin1(b.name);
    // Empty text for a kind the table does not list.
    return QString();
}

QString ReportFontFamily(const QString& family)
{
    // Trims the name. An empty name and the listed Korean system faces all become NanumGothic, and
    // any other family is returned trimmed.
    const QString f = family.trimmed();
    if (f.isEmpty() || f == QStringLiteral("맑은 고딕") || f == QLatin1String("Malgun Gothic") ||
        f == QStringLiteral("굴림") || f == QStringLiteral("돋움"))
        return QStringLiteral("NanumGothic");
    return f;
}

bool ParseReportTemplate(const QByteArray& xml, ReportTemplate* out, QString* error)
{
    // Refused before any parsing, so oversized input is never walked.
    if (xml.size() > kMaxReportTemplateBytes) {
        if (error)
            *error = QStringLiteral("서식 파일이 너무 큽니다 (%L1 KB까지)")
                         .arg(kMaxReportTemplateBytes / 1024);
        return false;
    }
    Reader r(xml);
    ReportTemplate tpl;
    FontDefaults font;
    bool sawPage = false;
    // When the document is not well-formed, the message is not set here; the XML error is reported
    // further down instead.
    if (!r.xml().readNextStartElement() || r.xml().name() != QLatin1String("report")) {
        if (!r.xml().hasError())
            r.fail(QStringLiteral("최상위 요소가 <report>가 아닙니다"));
    } else if (r.onlyAttributes({"name", "version"})) {
        tpl.name = r.text("name");
        // Stops at the first recorded failure, so later elements are not read.
        while (!r.failed() && r.xml().readNextStartElement()) {
            const QStringView tag = r.xml().name();
            if (tag == QLatin1String("page")) {
                if (!r.onlyAttributes(
                        {"width", "height", "orientation", "left", "top", "right", "bottom"}))
                    break;
                ReportPageSetup& p = tpl.page;
                // Width and height are required; the 210 and 297 fallbacks only fill the value
                // when an error is already recorded.
                p.size = QSizeF(r.number("width", 210, true), r.number("height", 297, true));
                const QString o = r.text("orientation", QStringLiteral("portrait"));
                if (o != QLatin1String("portrait") && o != QLatin1String("landscape"))
                    r.fail(QStringLiteral("orientation 값 \"%1\"은(는) portrait 또는 "
                                          "landscape여야 합니다")
                               .arg(o));
                // Any value other than landscape leaves portrait in place, with an error recorded
                // for an unknown value.
                p.landscape = o == QLatin1String("landscape");
                p.marginLeft = r.number("left", 10, false);
                p.marginTop = r.number("top", 10, false);
                p.marginRight = r.number("right", 10, false);
                p.marginBottom = r.number("bottom", 10, false);
                // Skipped after an earlier failure. For example, a 210 mm width with a 110 mm left
                // margin and a 100 mm right margin leaves 0 mm and is refused.
                if (!r.failed() && (p.body().width() <= 0 || p.body().height() <= 0))
                    r.fail(QStringLiteral("여백이 용지보다 큽니다"));
                sawPage = true;
                r.xml().skipCurrentElement();
            } else if (tag == QLatin1String("font")) {
                if (!r.onlyAttributes({"family", "size"}))
                    break;
                font.family = r.text("family");
                // Defaults apply only to texts read after this element; bands earlier in the file
                // keep what they already read.
                font.size = r.number("size", 10, false);
                r.xml().skipCurrentElement();
            } else if (tag == QLatin1String("band")) {
                // readBand's result is not needed here, because its failure shows through
                // r.failed() in the loop condition.
                if (sawPage)
                    readBand(r, font, &tpl);
                else
                    r.fail(QStringLiteral("<page>가 띠보다 먼저 와야 합니다"));
            } else {
                r.fail(QStringLiteral("알 수 없는 요소 <%1>").arg(tag.toString()));
            }
        }
        // A missing <page> is reported only when nothing else went wrong first.
        if (!r.failed() && !r.xml().hasError() && !sawPage)
            r.fail(QStringLiteral("<page> 요소가 없습니다"));
    }
    // A malformed document turns into the reader's own message, with its line, unless an earlier
    // problem was recorded.
    if (!r.failed() && r.xml().hasError())
        r.fail(QStringLiteral("XML 오류: %1").arg(r.xml().errorString()));
    if (!r.failed()) {
        // Every page must hold its header, footer and at least one row, or paging never ends.
        double fixed = 0;
        for (BandKind k : {BandKind::PageHeader, BandKind::MasterData, BandKind::PageFooter})
            if (const ReportBand* b = tpl.band(k))
                fixed += b->height;
        // The first page also carries the title. For example, with a 277 mm body, bands of 20, 8
        // and 15 mm give 43 mm, and a 30 mm title gives 73 mm.
        double first = fixed;
        if (const ReportBand* t = tpl.band(BandKind::Title))
            first += t->height;
        const double body = tpl.page.body().height();
        if (fixed > body || first > body)
            r.fail(QStringLiteral("띠의 높이 합계가 인쇄 영역(%1mm)보다 큽니다").arg(body));
        // In the worst case the summary sits on a page of its own, between the header and the
        // footer.
        if (const ReportBand* s = tpl.band(BandKind::Summary)) {
            double around = s->height;
            for (BandKind k : {BandKind::PageHeader, BandKind::PageFooter})
                if (const ReportBand* b = tpl.band(k))
                    around += b->height;
            if (around > body)
                r.fail(QStringLiteral("summary 띠가 한 쪽에 들어가지 않습니다"));
        }
    }
    // On failure *out is left untouched.
    if (r.failed()) {
        if (error)
            *error = r.error();
        return false;
    }
    *out = tpl;
    return true;
}

bool LoadReportTemplate(const QString& path, ReportTemplate* out, QString* error)
{
    // Failing to open the file is reported with the path and the system's reason.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error =
                QStringLiteral("%1: 파일을 읽을 수 없습니다 (%2)").arg(path, file.errorString());
        return false;
    }
    // Looked at before it is read: a huge file is refused without taking memory.
    QString why;
    if (file.size() > kMaxReportTemplateBytes) {
        if (error)
            *error = QStringLiteral("%1: 서식 파일이 너무 큽니다 (%L2 KB까지)")
                         .arg(path)
                         .arg(kMaxReportTemplateBytes / 1024);
        return false;
    }
    // Reads at most one byte past the limit, so a file that grows after the size check still
    // exceeds ParseReportTemplate's limit.
    if (!ParseReportTemplate(file.read(kMaxReportTemplateBytes + 1), out, &why)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, why);
        return false;
    }
    return true;
}
