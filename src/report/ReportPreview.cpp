/*
 * A modal dialog shows one laid-out page at a time as a pixmap in a scroll area, with buttons and
 * keys for paging, a zoom box, printing and PDF export. showPage clamps the page number, updates
 * the label and the four navigation buttons, then calls render. render asks RenderReportPage for
 * an image at 96 dpi times the zoom and the screen's pixel ratio. Fit-to-width zoom depends on the
 * viewport's width, so an event filter on the viewport re-renders on each resize while that entry
 * is chosen. ShowReportPreview goes through a replaceable hook whose default runs the dialog
 * modally.
 */
#include "report/ReportPreview.h"

#include "common/CommonUtil.h"
#include "common/UiHooks.h"
#include "report/ReportPainter.h"

#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

// Logical resolution at which zoom 1.0 is real size; both the fit-to-width factor and render scale
// from it.
constexpr double kScreenDpi = 96;
// Room left for the desktop's window frame and title bar.
constexpr int kFrame = 8;
constexpr int kTitleBar = 32;

// Object names let the buttons be found by name; turning auto-default off keeps a focused button
// from becoming the one Enter presses.
QPushButton* button(const QString& name, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TFReportPreview::TFReportPreview(const LaidReport& report, const QString& title, QWidget* parent)
    : QDialog(parent), m_report(report), m_title(title)
{
    setObjectName(QStringLiteral("FReportPreview"));
    setWindowTitle(QStringLiteral("미리보기 - ") + title);
    // As large as the screen allows, so that a landscape page is read whole at page width.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        // The desktop adds the title bar and frame around this.
        const QRect area = screen->availableGeometry();
        // Shrinks the available area by the frame on three sides and by the title bar at the top:
        // a 1920x1040 area becomes 1904x1000 placed at (8, 32).
        setGeometry(area.adjusted(kFrame, kTitleBar, -kFrame, -kFrame));
    } else {
        // Fixed size when neither the parent nor the application offers a screen.
        resize(900, 860);
    }

    m_first = button(QStringLiteral("btnFirst"), QStringLiteral("처음"), this);
    m_prior = button(QStringLiteral("btnPrior"), QStringLiteral("이전"), this);
    m_next = button(QStringLiteral("btnNext"), QStringLiteral("다음"), this);
    m_last = button(QStringLiteral("btnLast"), QStringLiteral("마지막"), this);
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("lblPage"));
    m_pageLabel->setMinimumWidth(70);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    m_zoom = new QComboBox(this);
    m_zoom->setObjectName(QStringLiteral("cbZoom"));
    // Each entry carries its factor as item data, so 125% holds 1.25; the fit-to-width entry holds
    // 0, which zoom() reads as "compute from the viewport".
    for (int percent : {50, 75, 100, 125, 150, 200})
        m_zoom->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    m_zoom->addItem(QStringLiteral("폭 맞춤"), 0.0);
    // Opens on fit to width, the last entry.
    m_zoom->setCurrentIndex(m_zoom->count() - 1);
    QPushButton* print = button(QStringLiteral("btnPrint"), QStringLiteral("인쇄"), this);
    QPushButton* pdf = button(QStringLiteral("btnPdf"), QStringLiteral("PDF로 저장"), this);
    QPushButton* close = button(QStringLiteral("btnClose"), QStringLiteral("닫기"), this);

    auto* bar = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(m_first), static_cast<QWidget*>(m_prior),
                       static_cast<QWidget*>(m_pageLabel), static_cast<QWidget*>(m_next),
                       static_cast<QWidget*>(m_last), static_cast<QWidget*>(m_zoom)})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(print);
    bar->addWidget(pdf);
    bar->addWidget(close);

    // Created without a parent: setWidget hands it to the scroll area, which owns it from then on.
    m_view = new QLabel;
    m_view->setObjectName(QStringLiteral("pageView"));
    m_view->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrollPage"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidget(m_view);
    // Always there, so that the page area's width does not change with the page shown.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Lets eventFilter see the viewport's resizes, which fit to width needs.
    m_scroll->viewport()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    connect(m_first, &QPushButton::clicked, this, &TFReportPreview::btnFirstClick);
    connect(m_prior, &QPushButton::clicked, this, &TFReportPreview::btnPriorClick);
    connect(m_next, &QPushButton::clicked, this, &TFReportPreview::btnNextClick);
    connect(m_last, &QPushButton::clicked, this, &TFReportPreview::btnLastClick);
    connect(print, &QPushButton::clicked, this, &TFReportPreview::btnPrintClick);
    connect(pdf, &QPushButton::clicked, this, &TFReportPreview::btnPdfClick);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // A zoom change re-renders the current page without moving to another page.
    connect(m_zoom, &QComboBox::currentIndexChanged, this, [this] { render(); });
    // Runs only after every widget exists, because it touches the buttons and label, and render
    // reads the viewport's width.
    showPage(0);
}

double TFReportPreview::zoom() const
{
    const double z = m_zoom->currentData().toDouble();
    if (z > 0)
        return z;
    // Fit to width: the viewport's width over the sheet's width at 96 dpi.
    const double sheet = m_report.page.sheet().width() / 25.4 * kScreenDpi;
    const int room = m_scroll->viewport()->width() - 20;
    // Before layout the viewport can be narrower than the 20 px kept free, and then real size is
    // used.
    return room > 0 ? room / sheet : 1.0;
}

void TFReportPreview::showPage(int page)
{
    // With no pages the upper bound stays 0 rather than -1, so qBound's bounds never cross.
    m_page = qBound(0, page, qMax(0, m_report.pageCount() - 1));
    m_pageLabel->setText(QStringLiteral("%1 / %2").arg(m_page + 1).arg(m_report.pageCount()));
    // First and previous are off on the first page, next and last on the last page; a one-page
    // report turns all four off.
    m_first->setEnabled(m_page > 0);
    m_prior->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < m_report.pageCount());
    m_last->setEnabled(m_page + 1 < m_report.pageCount());
    render();
}

void TFReportPreview::render()
{
    // The image is rendered at physical resolution and tagged with the pixel ratio, so it is sharp
    // on dense screens yet sized in logical pixels. For example, zoom 1.0 at ratio 2 renders at
    // 192 dpi.
    const double dpi = kScreenDpi * zoom() * devicePixelRatioF();
    QPixmap pixmap = QPixmap::fromImage(RenderReportPage(m_report, m_page, dpi));
    pixmap.setDevicePixelRatio(devicePixelRatioF());
    m_view->setPixmap(pixmap);
    // The label takes the logical size so the scroll area knows how far to scroll.
    m_view->resize(pixmap.deviceIndependentSize().toSize());
}

bool TFReportPreview::eventFilter(QObject* watched, QEvent* event)
{
    // "폭 맞춤" follows the page area's width, which the layout sets after the window's.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize &&
        m_zoom->currentData().toDouble() <= 0)
        render();
    return QDialog::eventFilter(watched, event);
}

void TFReportPreview::keyPressEvent(QKeyEvent* event)
{
    // PageUp and PageDown turn pages, and Ctrl+Home and Ctrl+End jump to the ends; plain Home and
    // End and every other key go to QDialog, which keeps Escape closing the dialog.
    switch (event->key()) {
    case Qt::Key_PageDown:
        btnNextClick();
        return;
    case Qt::Key_PageUp:
        btnPriorClick();
        return;
    case Qt::Key_Home:
        if (event->modifiers() & Qt::ControlModifier) {
            btnFirstClick();
            return;
        }
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier) {
            btnLastClick();
            return;
        }
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}

void TFReportPreview::btnPrintClick()
{
    // Full-page mode measures positions from the sheet's edge, which matches the zero-margin
    // layout that SetReportPageLayout sets.
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setDocName(m_title);
    SetReportPageLayout(&printer, m_report.page);
    QPrintDialog dialog(&printer, this);
    // The dialog's page range is limited to 1 through the page count.
    dialog.setMinMax(1, m_report.pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // 0 and 0 ask PaintReport for every page. Dialog ranges are already 1-based, and the current
    // page is converted from the 0-based m_page.
    int first = 0;
    int last = 0;
    if (printer.printRange() == QPrinter::PageRange) {
        first = printer.fromPage();
        last = printer.toPage();
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        first = last = m_page + 1;
    }
    QString error;
    if (!PaintReport(&printer, m_report, &error, first, last))
        ShowInfo(error);
}

void TFReportPreview::btnPdfClick()
{
    // The Documents folder, or the home folder where the platform reports none.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (dir.isEmpty())
        dir = QDir::homePath();
    QString name = m_title;
    // Characters Windows refuses in file names become underscores: "A/B: 합계" becomes "A_B_ 합계".
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    const QString suggested = QDir(dir).filePath(name + QStringLiteral(".pdf"));
    QString path = uiHooks().saveFileName(QStringLiteral("PDF로 저장"), suggested,
                                          QStringLiteral("PDF 파일 (*.pdf)"));
    // An empty path means the save dialog was cancelled.
    if (path.isEmpty())
        return;
    // The case-insensitive check keeps a typed ".PDF" as it is instead of adding a second
    // extension.
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    QString error;
    if (!WriteReportPdf(m_report, path, m_title, &error))
        ShowInfo(error);
}

ReportPreviewHook& reportPreviewHook()
{
    // Created once; callers, tests among them, can assign another function through the returned
    // reference.
    static ReportPreviewHook hook = [](const LaidReport& report, const QString& title,
                                       QWidget* parent) {
        TFReportPreview preview(report, title, parent);
        preview.exec();
    };
    return hook;
}

void ShowReportPreview(const LaidReport& report, const QString& title, QWidget* parent)
{
    // Every preview request goes through the hook, so replacing it changes what every caller gets.
    reportPreviewHook()(report, title, parent);
}
