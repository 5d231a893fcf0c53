/*
 * Paints laid-out reports, whose items are in millimetres from the sheet's corner, onto a paged
 * device, a PDF file or an image by multiplying every coordinate by a pixels-per-millimetre factor
 * k. PaintReport sets the page layout, opens a painter and paints a range of pages. WriteReportPdf
 * drives it through WriteFileWhole with a check that the PDF was written to the end.
 * RenderReportPage paints one page onto a white image at a given dpi.
 */
#include "report/ReportPainter.h"

#include "common/WholeFile.h"

#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace {

constexpr double kPadding = kReportTextPaddingH;
constexpr double kVPadding = kReportTextPaddingV;

QPageLayout pageLayout(const ReportPageSetup& page)
{
    // Zero margins, so device coordinates start at the sheet's corner, as the layout's millimetres
    // do.
    return QPageLayout(QPageSize(page.size, QPageSize::Millimeter),
                       page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QRectF scaled(const QRectF& r, double k)
{
    return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k);
}

QPen pen(double widthMm, double pxPerMm)
{
    QPen p(Qt::black);
    // At least one device pixel, so thin rules never vanish; square caps make the frame's sides
    // meet at the corners.
    p.setWidthF(qMax(widthMm * pxPerMm, 1.0));
    p.setCapStyle(Qt::SquareCap);
    return p;
}

void paintText(QPainter& painter, const LaidItem& it, double k)
{
    const QRectF box = scaled(it.rect, k);
    if (!it.text.isEmpty()) {
        QFont font(it.fontFamily);
        font.setPointSizeF(it.fontSize);
        font.setBold(it.bold);
        font.setStyleStrategy(QFont::PreferAntialias);
        painter.setFont(font);
        painter.setPen(Qt::black);
        // The text sits inside the padding but is clipped only to the outer box, and the frame is
        // drawn on the box's edges; an empty text still gets its frame.
        const QRectF inner =
            box.adjusted(kPadding * k, kVPadding * k, -kPadding * k, -kVPadding * k);
        int flags = int(it.alignment);
        if (it.wordWrap)
            flags |= Qt::TextWordWrap;
        painter.save();
        painter.setClipRect(box);
        painter.drawText(inner, flags, it.text);
        painter.restore();
    }
    if (it.frame.any()) {
        painter.setPen(pen(it.frame.width, k));
        if (it.frame.left)
            painter.drawLine(box.topLeft(), box.bottomLeft());
        if (it.frame.top)
            painter.drawLine(box.topLeft(), box.topRight());
        if (it.frame.right)
            painter.drawLine(box.topRight(), box.bottomRight());
        if (it.frame.bottom)
            painter.drawLine(box.bottomLeft(), box.bottomRight());
    }
}

// Centred in its box at the largest size that keeps its proportions.
void paintPicture(QPainter& painter, const LaidItem& it, double k)
{
    if (it.picture.isNull())
        return;
    const QRectF box = scaled(it.rect, k);
    // Example: a 400×200 image in a 180×60 mm box is scaled to 120×60 mm and set 30 mm in from
    // each side.
    QSizeF size = QSizeF(it.picture.size()).scaled(box.size(), Qt::KeepAspectRatio);
    const QRectF target(box.left() + (box.width() - size.width()) / 2,
                        box.top() + (box.height() - size.height()) / 2, size.width(),
                        size.height());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(target, it.picture);
    painter.restore();
}

} // namespace

void SetReportPageLayout(QPagedPaintDevice* device, const ReportPageSetup& page)
{
    device->setPageLayout(pageLayout(page));
}

void PaintReportPage(QPainter& painter, const LaidPage& page, double pxPerMm)
{
    // Rules are drawn without antialiasing so they stay sharp, while text is smoothed.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setBrush(Qt::NoBrush);
    for (const LaidItem& it : page.items) {
        switch (it.kind) {
        case ReportObject::Kind::Text:
            paintText(painter, it, pxPerMm);
            break;
        case ReportObject::Kind::Line:
            painter.setPen(pen(it.lineWidth, pxPerMm));
            // A line runs from its rect's top-left corner to its bottom-right corner.
            painter.drawLine(it.rect.topLeft() * pxPerMm, it.rect.bottomRight() * pxPerMm);
            break;
        case ReportObject::Kind::Rect:
            painter.setPen(pen(it.lineWidth, pxPerMm));
            painter.drawRect(scaled(it.rect, pxPerMm));
            break;
        case ReportObject::Kind::Picture:
            paintPicture(painter, it, pxPerMm);
            break;
        }
    }
}

bool PaintReport(QPagedPaintDevice* device, const LaidReport& report, QString* error, int first,
                 int last)
{
    // Pages are 1-based and inclusive. Zero or less means from the first or to the last page, and
    // a last page beyond the count is clamped; when first is past last, nothing is painted.
    if (first <= 0)
        first = 1;
    if (last <= 0 || last > report.pageCount())
        last = report.pageCount();
    SetReportPageLayout(device, report.page);
    QPainter painter;
    if (!painter.begin(device)) {
        if (error)
            *error = QStringLiteral("인쇄를 시작할 수 없습니다");
        return false;
    }
    // With no margins the device's origin is the sheet's corner.
    const double k = device->logicalDpiX() / 25.4;
    for (int p = first - 1; p < last; ++p) {
        // A new page precedes every page but the first one painted.
        if (p > first - 1)
            device->newPage();
        PaintReportPage(painter, report.pages.at(p), k);
    }
    return painter.end();
}

namespace {

// The PDF writer reports no failed write: a file cut short by a full disk still "succeeds".
// A whole file starts with its header and ends with the end-of-file marker.
bool pdfIsWhole(const QString& path, const QString& target, QString* error)
{
    QFile file(path);
    QByteArray head, tail;
    if (file.open(QIODevice::ReadOnly)) {
        // A file that cannot be opened leaves both empty and counts as cut short; only the last 64
        // bytes are searched for the marker.
        head = file.read(5);
        if (file.size() > 64)
            file.seek(file.size() - 64);
        tail = file.readAll();
    }
    if (head == "%PDF-" && tail.trimmed().endsWith("%%EOF"))
        return true;
    if (error)
        *error = QStringLiteral("%1: PDF 파일이 끝까지 쓰이지 않았습니다").arg(target);
    return false;
}

} // namespace

bool WriteReportPdf(const LaidReport& report, const QString& path, const QString& title,
                    QString* error)
{
    const auto write = [&](const QString& partial, QString* why) {
        QPdfWriter pdf(partial);
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("누리셈"));
        pdf.setResolution(600);
        QString painting;
        // The painter's own message is dropped in favour of one naming the target path.
        if (!PaintReport(&pdf, report, &painting)) {
            *why = QStringLiteral("%1: PDF 파일을 쓸 수 없습니다").arg(path);
            return false;
        }
        return true;
    };
    // WriteFileWhole is given the writer and the check, each called with the partial path it
    // chooses; the check's message names the target.
    return WriteFileWhole(path, write, error, [&path](const QString& partial, QString* why) {
        return pdfIsWhole(partial, path, why);
    });
}

QImage RenderReportPage(const LaidReport& report, int page, double dpi)
{
    const double k = dpi / 25.4;
    const QSizeF sheet = report.page.sheet();
    // The sheet's size in mm times k, at least one pixel each way; the dots per meter are set to
    // the dpi so font point sizes render at that resolution.
    QImage image(qMax(1, qRound(sheet.width() * k)), qMax(1, qRound(sheet.height() * k)),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(k * 1000));
    image.setDotsPerMeterY(qRound(k * 1000));
    image.fill(Qt::white);
    // A page out of range gives a blank white sheet.
    if (page >= 0 && page < report.pages.size()) {
        QPainter painter(&image);
        PaintReportPage(painter, report.pages.at(page), k);
    }
    return image;
}
