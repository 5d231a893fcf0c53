// A report template: the page and the bands with their objects, in millimetres. Read from
// our own XML format (see resources/report/README.md); no widgets.
#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <Qt>

enum class BandKind
{
    Title,      // once, at the top of the first page
    PageHeader, // at the top of every page (under the title on the first)
    MasterData, // once per row
    Summary,    // once, after the last row
    PageFooter  // at the bottom of every page
};

struct ReportFrame
{
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    double width = 0.2; // mm

    bool any() const { return left || top || right || bottom; }
};

struct ReportObject
{
    enum class Kind
    {
        Text,
        Line,
        Rect,
        Picture // an image the program hands in (a chart), never read from a template
    };

    Kind kind = Kind::Text;
    QString name;
    // Text and rectangle: the box; line: from topLeft to bottomRight. Relative to the band.
    QRectF rect;
    QString text;         // may hold [field] and [Line#], [Page#], [TotalPages#], [Date]
    bool literal = false; // text set by the program: printed as it is, brackets and all
    QString fontFamily;
    double fontSize = 10; // points
    bool bold = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap = false;
    QString format; // "#,##0" or "#,#0;" for amounts (the latter leaves 0 empty)
    ReportFrame frame;
    double lineWidth = 0.2; // lines and rectangles, mm
    QImage picture;         // Picture: drawn into rect, its proportions kept
};

// Room between a text and its frame, in mm.
constexpr double kReportTextPaddingH = 0.8;
constexpr double kReportTextPaddingV = 0.6;

struct ReportBand
{
    BandKind kind = BandKind::MasterData;
    double height = 0; // mm
    // The band grows when a wrapped text needs more height; the objects that reach its
    // bottom grow with it, so the ruled cells stay aligned.
    bool grow = false;
    QList<ReportObject> objects;
};

struct ReportPageSetup
{
    QSizeF size{210, 297}; // portrait width and height, mm
    bool landscape = false;
    double marginLeft = 10;
    double marginTop = 10;
    double marginRight = 10;
    double marginBottom = 10;

    // The sheet as it lies (landscape swaps width and height).
    QSizeF sheet() const { return landscape ? size.transposed() : size; }
    QRectF body() const;
};

struct ReportTemplate
{
    QString name;
    ReportPageSetup page;
    QList<ReportBand> bands;

    const ReportBand* band(BandKind kind) const;
    ReportObject* findObject(const QString& name);
    const ReportObject* findObject(const QString& name) const;
};

QString BandKindName(BandKind kind);

// The family the program prints with: the Windows Korean face of older templates is
// printed with NanumGothic, as is a text without a family.
QString ReportFontFamily(const QString& family);

// A template is a page of a form: the resolution form is 6 KB with about 80 objects. Larger
// ones are refused before they are read (an 89 MB template of two million objects took
// more than a gigabyte).
constexpr qint64 kMaxReportTemplateBytes = 1024 * 1024;
constexpr qsizetype kMaxReportObjects = 5000;

// Reads a template. On failure returns false and *error says what is wrong (with the line).
bool ParseReportTemplate(const QByteArray& xml, ReportTemplate* out, QString* error);
// The same from a file; the error names the file.
bool LoadReportTemplate(const QString& path, ReportTemplate* out, QString* error);
