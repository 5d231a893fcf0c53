/*
 * Produces a plain-text dump of an .xlsx file's first sheet and writes zip archives, using libzip
 * and QXmlStreamReader directly. zipEntry pulls single XML parts out of the archive. readStyles
 * turns styles.xml into one Style per cellXfs entry, indexed the same way as a cell's s attribute.
 * readSharedStrings turns sharedStrings.xml into a list indexed by a cell's shared-string number.
 * dumpXlsx combines the three parts, giving one line per sheet feature and one line per cell.
 */
#include "XlsxDump.h"

#include <QFile>
#include <QMap>
#include <QStringList>
#include <QXmlStreamReader>

#include <zip.h>

// Reads the whole entry in 64 KiB chunks. A missing archive or entry gives an empty array, which
// callers treat as "nothing there".
QByteArray zipEntry(const QString& path, const QString& name)
{
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!za)
        return {};
    QByteArray out;
    if (zip_file_t* f = zip_fopen(za, name.toUtf8().constData(), 0)) {
        char buf[65536];
        zip_int64_t n;
        while ((n = zip_fread(f, buf, sizeof buf)) > 0)
            out.append(buf, qsizetype(n));
        zip_fclose(f);
    }
    // The archive was opened read-only, so it is discarded rather than closed; nothing gets
    // written back.
    zip_discard(za);
    return out;
}

// ZIP_TRUNCATE replaces any existing file. Any failed entry discards the whole archive and returns
// false.
bool writeZip(const QString& path, const QList<QPair<QString, QByteArray>>& entries)
{
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za)
        return false;
    QList<QByteArray> keep; // the sources read the bytes when the archive is closed
    for (const auto& [name, bytes] : entries) {
        keep << bytes;
        zip_source_t* src =
            zip_source_buffer(za, keep.last().constData(), zip_uint64_t(keep.last().size()), 0);
        // ZIP_FL_OVERWRITE means that a later entry with a duplicate name replaces the earlier one
        // instead of failing.
        if (!src || zip_file_add(za, name.toUtf8().constData(), src, ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(src);
            zip_discard(za);
            return false;
        }
    }
    return zip_close(za) == 0;
}

namespace {

// How a cell style looks, as short tokens that dumpXlsx prints. An empty field means that feature
// is not shown.
struct Style
{
    QString font;
    QString fill;
    QString border;
    QString format;
    QString align;
};

// Builds the font, fill and border lists in order, so their positions match fontId, fillId and
// borderId, then resolves each cellXfs xf against them. The two built-in number formats the tests
// rely on are seeded, and numFmt entries can override them. `section` records which list is being
// read, and `current` collects the token for the font, fill or border in progress.
QList<Style> readStyles(const QByteArray& xml)
{
    QMap<int, QString> formats{{3, QStringLiteral("#,##0")}, {49, QStringLiteral("@")}};
    QStringList fonts, fills, borders;
    QList<Style> xfs;
    QXmlStreamReader r(xml);
    QString section;
    QString current;
    while (!r.atEnd()) {
        r.readNext();
        const QString name = r.name().toString();
        if (r.isEndElement()) {
            // Only fonts inside the fonts section are counted, so font elements elsewhere do not
            // shift the fontId indices.
            if (name == QLatin1String("font") && section == QLatin1String("fonts"))
                fonts << current;
            else if (name == QLatin1String("fill"))
                fills << current;
            else if (name == QLatin1String("border"))
                borders << current;
            else if (name == QLatin1String("fonts") || name == QLatin1String("fills") ||
                     name == QLatin1String("borders") || name == QLatin1String("cellXfs"))
                section.clear();
            continue;
        }
        if (!r.isStartElement())
            continue;
        const QXmlStreamAttributes a = r.attributes();
        if (name == QLatin1String("numFmt")) {
            formats[a.value("numFmtId").toInt()] = a.value("formatCode").toString();
        } else if (name == QLatin1String("fonts") || name == QLatin1String("fills") ||
                   name == QLatin1String("borders") || name == QLatin1String("cellXfs")) {
            section = name;
        } else if (name == QLatin1String("font") || name == QLatin1String("fill") ||
                   name == QLatin1String("border")) {
            current.clear();
        } else if (section == QLatin1String("fonts") && name == QLatin1String("b")) {
            // Bold goes in front of the size, so a bold 22-point font becomes "b22" whichever
            // order the child elements appear in.
            current.prepend(u'b');
        } else if (section == QLatin1String("fonts") && name == QLatin1String("sz")) {
            current += a.value("val").toString();
        } else if (section == QLatin1String("fills") && name == QLatin1String("patternFill")) {
            current = a.value("patternType").toString();
        } else if (section == QLatin1String("fills") && name == QLatin1String("fgColor")) {
            // A solid fill with colour "FFEAEAEA" builds "solid FFEAEAEA" here. The xf step later
            // keeps only the last six characters, "EAEAEA".
            current += u' ' + a.value("rgb").toString();
        } else if (section == QLatin1String("borders") &&
                   (name == QLatin1String("left") || name == QLatin1String("right") ||
                    name == QLatin1String("top") || name == QLatin1String("bottom")) &&
                   !a.value("style").isEmpty()) {
            // Each styled side adds its capital initial in document order. Styled left, right and
            // bottom sides give "LRB"; sides with no style attribute are skipped.
            current += name.at(0).toUpper();
        } else if (section == QLatin1String("cellXfs") && name == QLatin1String("xf")) {
            Style s;
            s.font = fonts.value(a.value("fontId").toInt());
            // A non-bold 11-point font produces the token "11".
            if (s.font == QLatin1String("11"))
                s.font.clear(); // the workbook's default font
            const QString fill = fills.value(a.value("fillId").toInt());
            if (fill.startsWith(QLatin1String("solid")))
                s.fill = fill.right(6);
            s.border = borders.value(a.value("borderId").toInt());
            const int fmt = a.value("numFmtId").toInt();
            // Id 0 is left unprinted. An id that is neither seeded nor declared prints as its
            // number.
            if (fmt != 0)
                s.format = formats.value(fmt, QString::number(fmt));
            xfs << s;
        } else if (section == QLatin1String("cellXfs") && name == QLatin1String("alignment")) {
            // The alignment child follows its xf, so it belongs to the style just appended.
            if (!xfs.isEmpty())
                xfs.last().align = a.value("horizontal").toString();
        }
    }
    return xfs;
}

// Each si starts a new entry, and every t inside it is appended. This joins rich-text runs into
// one string; a t before any si is ignored.
QStringList readSharedStrings(const QByteArray& xml)
{
    QStringList out;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("si"))
            out << QString();
        else if (r.isStartElement() && r.name() == QLatin1String("t") && !out.isEmpty())
            out.last() += r.readElementText();
    }
    return out;
}

} // namespace

// Header lines (dimension, columns, heights, merges) are printed before all the cell lines,
// whatever their order in the sheet XML. A missing sheet gives an empty string. A missing styles
// or shared-strings part only means cells print without styles or shared text, because value()
// then returns defaults.
QString dumpXlsx(const QString& path)
{
    const QByteArray sheet = zipEntry(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    if (sheet.isEmpty())
        return QString();
    const QList<Style> styles = readStyles(zipEntry(path, QStringLiteral("xl/styles.xml")));
    const QStringList shared =
        readSharedStrings(zipEntry(path, QStringLiteral("xl/sharedStrings.xml")));

    QStringList head;
    QStringList cells;
    QXmlStreamReader r(sheet);
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        const QXmlStreamAttributes a = r.attributes();
        if (r.name() == QLatin1String("dimension")) {
            head << QStringLiteral("dimension ") + a.value("ref").toString();
        } else if (r.name() == QLatin1String("col")) {
            // Column widths are fixed to two decimals, so a width like 10.7109375 prints as 10.71.
            head << QStringLiteral("col %1-%2 width %3")
                        .arg(a.value("min"), a.value("max"))
                        .arg(a.value("width").toDouble(), 0, 'f', 2);
        } else if (r.name() == QLatin1String("row") && !a.value("ht").isEmpty()) {
            head << QStringLiteral("row %1 height %2").arg(a.value("r"), a.value("ht"));
        } else if (r.name() == QLatin1String("mergeCell")) {
            head << QStringLiteral("merge ") + a.value("ref").toString();
        } else if (r.name() == QLatin1String("c")) {
            const QString ref = a.value("r").toString();
            const QString type = a.value("t").toString();
            const Style style = styles.value(a.value("s").toInt());
            QString value;
            // Reads until this cell's closing tag and collects the v text, or the t text of an
            // inline string. A self-closing cell stops after one read with an empty value and
            // prints as "-".
            while (!r.atEnd() && !(r.isEndElement() && r.name() == QLatin1String("c"))) {
                r.readNext();
                if (r.isStartElement() &&
                    (r.name() == QLatin1String("v") || r.name() == QLatin1String("t")))
                    value += r.readElementText();
            }
            QString line = ref;
            if (type == QLatin1String("s"))
                line += QStringLiteral(" s \"") + shared.value(value.toInt()) + u'"';
            else if (type == QLatin1String("inlineStr") || type == QLatin1String("str"))
                line += QStringLiteral(" s \"") + value + u'"';
            else if (!value.isEmpty())
                line += QStringLiteral(" n ") + value;
            else
                line += QStringLiteral(" -");
            if (!style.font.isEmpty())
                line += QStringLiteral(" font=") + style.font;
            if (!style.fill.isEmpty())
                line += QStringLiteral(" fill=") + style.fill;
            if (!style.border.isEmpty())
                line += QStringLiteral(" border=") + style.border;
            if (!style.format.isEmpty())
                line += QStringLiteral(" fmt=") + style.format;
            if (!style.align.isEmpty())
                line += QStringLiteral(" align=") + style.align;
            cells << line;
        }
    }
    // A parse error replaces the whole dump with its message, so a comparison against an expected
    // dump fails visibly.
    if (r.hasError())
        return QStringLiteral("XML error: ") + r.errorString();
    return (head + cells).join(u'\n') + u'\n';
}
