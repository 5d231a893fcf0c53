/*
 * Builds the main window: an MDI area whose backdrop shows the picture, the year and the business,
 * a menu of named actions and a toolbar of buttons tied to some of them. Screens handed to
 * showScreen become either subwindows of the area or separate windows kept in m_separateScreens,
 * and both kinds are closed when MainCaptionVerionUp sees the organisation, year or business
 * change. The latest instance is reachable through instance() and serves as the caption-refresh
 * hook until destroyed. On its first show with autoStart set, it runs runStartUp and closes itself
 * if that fails.
 */
#include "app/MainWindow.h"

#include "app/ClientPicture.h"
#include "app/PassChange.h"
#include "common/CommonUtil.h"
#include "common/UiHooks.h"
#include "data/TFDM.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Set by the constructor and cleared by the destructor only while it still points at that window,
// so destroying an older window does not unset a newer one.
TFAcc_main* g_main = nullptr;

// The same colour fills the window palette and the MDI area's background.
const QColor kBackground(235, 234, 253);

} // namespace

TFAcc_main::TFAcc_main(TFDM* dm, QWidget* parent) : QMainWindow(parent), m_dm(dm)
{
    g_main = this;
    setObjectName(QStringLiteral("FAcc_main"));
    setWindowTitle(QStringLiteral("예산회계 \"누리셈\" Ver 1.1.14"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackground);
    setPalette(pal);

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("MdiArea"));
    m_mdi->setBackground(kBackground);
    setCentralWidget(m_mdi);

    // The menu is built before the toolbar: each button looks up its menu item by object name, and
    // a button whose item is not found stays disabled.
    buildMenu();
    buildToolBar();
    buildClientArea();
    connectScreens();

    // The wanted size is a 1284-wide client with the menu bar and 40 more pixels added to the
    // height, then reduced to fit the screen.
    fitToScreen(QSize(1284, 710 + menuBar()->sizeHint().height() + 40));

    // Every failed query of the data module is shown as an error while this window exists.
    connect(m_dm, &TFDM::queryFailed, this, [](const QString& message) { ShowError(message); });
    uiHooks().refreshMainCaption = [this] { MainCaptionVerionUp(); };
}

TFAcc_main::~TFAcc_main()
{
    // The hook is replaced with one that does nothing, so a caption refresh after this window is
    // gone calls into nothing.
    uiHooks().refreshMainCaption = [] {};
    if (g_main == this)
        g_main = nullptr;
}

TFAcc_main* TFAcc_main::instance()
{
    return g_main;
}

QAction* TFAcc_main::action(const QString& objectName) const
{
    // Finds a menu item by the object name buildMenu gave it; null when no action has that name.
    return findChild<QAction*>(objectName);
}

void TFAcc_main::buildMenu()
{
    // Items and menus get object names, which action() and the toolbar use to find them; each
    // menu's own action is named after the menu with "Item" appended.
    auto item = [this](QMenu* menu, const char* name, const QString& caption) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    auto menu = [this](const char* name, const QString& caption) {
        QMenu* m = menuBar()->addMenu(caption);
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name) + QStringLiteral("Item"));
        return m;
    };

    QMenu* m1 = menu("mnuInput", QStringLiteral(" 1. 입          력"));
    item(m1, "N1_1", QStringLiteral("1.1 예산액 입력"));
    item(m1, "N1_2", QStringLiteral("1.2 결의서(수입,지출) 입력"));
    item(m1, "N1_3", QStringLiteral("1.3 예산 전용 입력"));
    m1->addSeparator();
    QAction* exit = item(m1, "NExit", QStringLiteral("종                 료"));
    // Exit closes the window, which goes through closeEvent and its confirmation.
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu* m2 = menu("mnuLedger", QStringLiteral("  2. 원          장  "));
    item(m2, "N2_1", QStringLiteral("2.1 현금출납부"));
    item(m2, "N2_2", QStringLiteral("2.2 계정별 원장"));
    item(m2, "N2_3", QStringLiteral("2.3 총계정 원장"));
    item(m2, "N2_4", QStringLiteral("2.4 거래처 원장"));
    m2->addSeparator();

    QMenu* m3 = menu("mnuSettle", QStringLiteral(" 3. 결          산"));
    item(m3, "N3_1", QStringLiteral("3.1 세입예산서"));
    item(m3, "N3_2", QStringLiteral("3.2 세출예산서"));
    item(m3, "N3_3", QStringLiteral("3.3 결산서(총괄표)"));
    item(m3, "N3_4", QStringLiteral("3.4 추경예산서"));
    item(m3, "N3_5", QStringLiteral("3.5 예산 대비 집행 현황"));
    item(m3, "N3_6", QStringLiteral("3.6 과목 전용조서"));
    m3->addSeparator();

    // The pay menu is added with no items.
    menu("mnuPay", QStringLiteral(" 4. 급여관리"));

    QMenu* m5 = menu("mnuInsurance", QStringLiteral(" 5.  4대보험신고"));
    item(m5, "N5_1", QStringLiteral("5.1 자격취득 신고"));
    item(m5, "N5_2", QStringLiteral("5.2 자격상실 신고"));

    QMenu* m6 = menu("mnuZor", QStringLiteral("6 조르(미로)"));
    item(m6, "N6_1", QStringLiteral("6.1 법정제수당 가감"));

    QMenu* m7 = menu("mnuCode", QStringLiteral(" 7. 코 드 관 리"));
    item(m7, "N7_1", QStringLiteral("7.1 사업명 등록"));
    QMenu* m72 = m7->addMenu(QStringLiteral("7.2 예산(관,항,목)코드등록"));
    m72->setObjectName(QStringLiteral("mnuBudgCode"));
    item(m72, "N7_2_1", QStringLiteral("7.2.1 관(항목) 등록"));
    item(m72, "N7_2_2", QStringLiteral("7.2.2 항(항목) 등록"));
    item(m72, "N7_2_3", QStringLiteral("7.2.3 목(항목) 등록"));
    item(m7, "N7_3", QStringLiteral("7.3 계정(세목)코드등록"));
    m7->addSeparator();
    item(m7, "N7_5", QStringLiteral("7.5 거래처 등록"));
    m7->addSeparator()->setEnabled(false);

    m_adminMenu = menu("mnuAdmin", QStringLiteral(" 8. Admin"));
    item(m_adminMenu, "N8_1", QStringLiteral("8.1 전  기  이  월"));
    item(m_adminMenu, "N8_2", QStringLiteral("8.2 환 경 설 정"));
    item(m_adminMenu, "N8_3", QStringLiteral("8.3 사원 정보 등록"));
    QAction* pass = item(m_adminMenu, "N8_4", QStringLiteral("8.4 비빌번호변경"));
    // The password change opens its dialog modally through openPassChange.
    connect(pass, &QAction::triggered, this, &TFAcc_main::openPassChange);
    item(m_adminMenu, "N8_5", QStringLiteral("8.5 결산년도/사업명 변경"));
    item(m_adminMenu, "N8_6", QStringLiteral("8.6 월 마감"));
    item(m_adminMenu, "N8_7", QStringLiteral("8.7 변경 이력 조회"));
    item(m_adminMenu, "N8_8", QStringLiteral("8.8 예산 차수 관리"));
    item(m_adminMenu, "N8_9", QStringLiteral("8.9 백업"));
}

void TFAcc_main::buildToolBar()
{
    QToolBar* bar = addToolBar(QStringLiteral("tools"));
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setStyleSheet(QStringLiteral("QToolBar { spacing: 0px; } "
                                      "QToolBar::separator { width: 8px; }"));
    struct Button
    {
        const char* name;
        const char* caption;
        const char* action; // the menu item it runs; null when it runs nothing
        bool enabled;
    };
    static const Button buttons[] = {
        {"btnBudgetEntry", "예산액입력", "N1_1", true},
        {"btnResolutionEntry", "결의서입력", "N1_2", true},
        {"btnReceiptSlip", "입금전표", nullptr, false},
        {"btnSalesSummary", "매출집계표", "N3_1", false},
        {"btnSalesLedger", "매출원장", "N2_3", false},
        {"btnCashBook", "현금출납부", "N2_1", true},
        {"btnPartners", "거래처관리", "N7_5", true},
        {"btnYearChange", "사업명변경", "N8_5", true},
    };
    // A separator goes between buttons, never before the first.
    bool first = true;
    for (const Button& b : buttons) {
        if (!first)
            bar->addSeparator();
        first = false;
        auto* button = new QPushButton(QString::fromUtf8(b.caption), bar);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setFixedSize(120, 27);
        button->setFocusPolicy(Qt::NoFocus);
        bar->addWidget(button);
        QAction* target = b.action ? action(QString::fromLatin1(b.action)) : nullptr;
        // A button marked disabled, or whose menu item is not found, stays disabled and is never
        // connected.
        if (!b.enabled || !target) {
            button->setEnabled(false);
            continue;
        }
        // A button follows its menu item: usable exactly when the item is.
        button->setEnabled(target->isEnabled());
        connect(target, &QAction::changed, button,
                [button, target] { button->setEnabled(target->isEnabled()); });
        // A click triggers the menu item itself, so button and menu run the same handler.
        connect(button, &QPushButton::clicked, target, &QAction::trigger);
    }
}

void TFAcc_main::buildClientArea()
{
    // A child of the area's viewport, so subwindows are drawn over it; mouse events pass through
    // it to the area.
    m_backdrop = new QWidget(m_mdi->viewport());
    m_backdrop->setObjectName(QStringLiteral("ClientArea"));
    m_backdrop->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* picture = new QLabel(m_backdrop);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setFixedSize(630, 377);
    // The pixmap is drawn at exactly the label's fixed size.
    picture->setPixmap(ClientPicture(QSize(630, 377)));

    auto* title = new QLabel(QStringLiteral("예산회계 \"누리셈v1.0\""), m_backdrop);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont big = title->font();
    big.setPixelSize(34);
    big.setBold(true);
    title->setFont(big);
    title->setStyleSheet(QStringLiteral("color: rgb(128, 128, 0);"));
    title->setAlignment(Qt::AlignCenter);

    auto caption = [this](const QString& text, const char* name) {
        auto* l = new QLabel(text, m_backdrop);
        if (name)
            l->setObjectName(QString::fromLatin1(name));
        QFont f = l->font();
        f.setPixelSize(17);
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    // The year and business labels start empty; MainCaptionVerionUp fills them.
    lblYear = caption(QString(), "lblYear");
    lblBusi_nm = caption(QString(), "lblBusi_nm");
    auto* info = new QHBoxLayout;
    info->addStretch();
    info->addWidget(caption(QStringLiteral("회계년도 : "), nullptr));
    info->addWidget(lblYear);
    info->addSpacing(40);
    info->addWidget(caption(QStringLiteral("사업명 : "), nullptr));
    info->addWidget(lblBusi_nm);
    info->addStretch();

    auto* layout = new QVBoxLayout(m_backdrop);
    layout->addWidget(title);
    layout->addSpacing(10);
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    layout->addSpacing(14);
    layout->addLayout(info);
    // Sized to its contents; placeClientArea positions it by this size.
    m_backdrop->adjustSize();
    m_backdrop->lower();
    // Viewport resizes reach eventFilter, which re-centres the backdrop.
    m_mdi->viewport()->installEventFilter(this);
}

void TFAcc_main::placeClientArea()
{
    const QSize area = m_mdi->viewport()->size();
    const QSize size = m_backdrop->sizeHint();
    // Centred in the viewport; the top is kept at 0 or below when the backdrop is taller, while a
    // wider one is offset evenly past both sides. Example: viewport 1000x600 and backdrop 700x500
    // give a top-left of (150, 50).
    m_backdrop->setGeometry(QRect(
        QPoint((area.width() - size.width()) / 2, qMax(0, (area.height() - size.height()) / 2)),
        size));
    // Lowered again so it stays beneath the subwindows.
    m_backdrop->lower();
}

bool TFAcc_main::eventFilter(QObject* watched, QEvent* event)
{
    // Only resizes of the viewport are acted on; every event still goes on to the base class.
    if (watched == m_mdi->viewport() && event->type() == QEvent::Resize)
        placeClientArea();
    return QMainWindow::eventFilter(watched, event);
}

void TFAcc_main::showScreen(QWidget* screen, const QString& caption, Kind kind)
{
    // The screen is deleted when closed, whichever kind it becomes.
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->setWindowTitle(caption);
    if (kind == Kind::Child) {
        QMdiSubWindow* sub = m_mdi->addSubWindow(screen);
        sub->setWindowTitle(caption);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->adjustSize();
        // A window 600 pixels or taller starts 10 pixels from the top.
        if (sub->height() >= 600)
            sub->move(sub->x(), 10);
        // The area cascades new windows down and right; none opens past its edge.
        sub->setGeometry(keptInside(sub->geometry(), m_mdi->viewport()->rect()));
        // A minimized window is restored rather than only shown.
        if (sub->isMinimized())
            sub->showNormal();
        else
            sub->show();
        return;
    }
    // Entries for screens already deleted are dropped before the new one is added, so the list
    // does not keep growing with closed windows.
    m_separateScreens.removeAll(nullptr);
    m_separateScreens << screen;
    // Reparented as a top-level window owned by the main window, with a title bar and minimize and
    // close buttons.
    screen->setParent(this, Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowTitleHint |
                                Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    screen->adjustSize();
    QRect g = screen->frameGeometry();
    // Centred on the main window first, then moved up to 10 pixels from the top when 600 pixels or
    // taller.
    g.moveCenter(frameGeometry().center());
    screen->move(g.topLeft());
    if (screen->height() >= 600)
        screen->move(screen->x(), 10);
    // Within the main window, which itself fits the screen.
    const QRect frame = screen->frameGeometry();
    const QRect inner = screen->geometry();
    const QRect kept = keptInside(frame, frameGeometry());
    if (kept != frame) {
        // When the frame had to shrink to stay inside the main window, the client shrinks by the
        // same amount. Example: a 700-high frame in a 600-high main window is kept 600 high, so
        // the screen loses 100 pixels of height.
        screen->resize(inner.size() - (frame.size() - kept.size()));
        screen->move(kept.topLeft());
    }
    if (screen->isMinimized())
        screen->showNormal();
    else
        screen->show();
}

void TFAcc_main::MainCaptionVerionUp()
{
    const LoginContext& login = m_dm->login();
    const QStringList scope{login.gComp_no, login.gAcc_year, login.gBusi_cd};
    // The first call only records the scope; a later call with a different organisation, year or
    // business closes every open screen first.
    if (!m_scope.isEmpty() && scope != m_scope)
        closeScreens();
    m_scope = scope;
    setWindowTitle(gMainCaption + QStringLiteral(" - [ 업체명: ") + login.gComp_nm +
                   QStringLiteral(", ") + login.gEmp_nm + QStringLiteral(" ]"));
    lblYear->hide();
    lblBusi_nm->hide();
    lblYear->setText(login.gAcc_year);
    // The business name is looked up from its code on each call.
    lblBusi_nm->setText(m_dm->getBusiName(login.gBusi_cd));
    lblYear->show();
    lblBusi_nm->show();
    // Resized to the new label texts, then re-centred.
    m_backdrop->adjustSize();
    placeClientArea();
    // Painted at once, without running pending events: this is called from the handlers
    // of screens that the scope change above may just have closed.
    m_backdrop->repaint();
}

void TFAcc_main::closeScreens()
{
    int closed = 0;
    // Every subwindow is counted, separate screens only while visible; the list is emptied either
    // way.
    for (QMdiSubWindow* sub : m_mdi->subWindowList()) {
        sub->close();
        ++closed;
    }
    for (const QPointer<QWidget>& screen : std::as_const(m_separateScreens)) {
        if (screen && screen->isVisible()) {
            screen->close();
            ++closed;
        }
    }
    m_separateScreens.clear();
    // The notice appears only when at least one screen was closed.
    if (closed > 0)
        ShowInfo(QStringLiteral("회계년도 또는 사업이 바뀌어 열려 있던 화면을 닫았습니다."));
}

QRect TFAcc_main::fittedGeometry(const QSize& wanted, const QMargins& frame, const QRect& available)
{
    // The client is the wanted size capped at what fits in the available area once the frame
    // margins are taken off; the frame is then added back for the outer rectangle.
    const QSize client = wanted.boundedTo(available.size().shrunkBy(frame));
    QRect outer(QPoint(), client.grownBy(frame));
    // Centred on the available area; the clamp below keeps the top-left corner inside it.
    outer.moveCenter(available.center());
    // An odd remainder goes right and down, never off the top or left edge.
    outer.moveTopLeft(
        QPoint(qMax(outer.left(), available.left()), qMax(outer.top(), available.top())));
    // Returns the client rectangle: the outer one moved in by the left and top margins. Example
    // with no frame: 1284x710 wanted in an available 1280x1024 at the origin gives a 1280x710
    // client at left 0.
    return QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), client);
}

QRect TFAcc_main::keptInside(const QRect& rect, const QRect& area)
{
    // Shrinks the rectangle to the area when larger, then slides it back inside. Example: (1000,
    // 50) sized 400x300 in (0, 0) sized 1280x1024 keeps its size and moves to x 880.
    const QSize size = rect.size().boundedTo(area.size());
    const int x = qBound(area.left(), rect.left(), area.left() + area.width() - size.width());
    const int y = qBound(area.top(), rect.top(), area.top() + area.height() - size.height());
    return QRect(QPoint(x, y), size);
}

void TFAcc_main::fitToScreen(const QSize& wanted)
{
    // The window's own screen, else the primary one; with neither, the wanted size is taken as is.
    QScreen* where = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!where) {
        resize(wanted);
        return;
    }
    // Known once the window is shown; before that the frame counts as nothing.
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    // Margins are the differences between the frame and the client on each side.
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                           frame.right() - inner.right(), frame.bottom() - inner.bottom());
    const QRect fitted = fittedGeometry(wanted, margins, where->availableGeometry());
    resize(fitted.size());
    // move() places the frame, so the left and top margins are taken off the client's top-left.
    move(fitted.topLeft() - QPoint(margins.left(), margins.top()));
}

void TFAcc_main::openPassChange()
{
    // Modal: returns once the password dialog closes.
    TFPassChan dialog(m_dm, this);
    dialog.exec();
}

void TFAcc_main::closeEvent(QCloseEvent* event)
{
    // With no organisation signed in the window closes without asking; otherwise only a yes closes
    // it, and every subwindow is closed first.
    if (m_dm->login().gComp_no.isEmpty() ||
        AskYesNo(QStringLiteral("\"누리셈\"을 종료하시겠습니까?"))) {
        m_mdi->closeAllSubWindows();
        event->accept();
        return;
    }
    event->ignore();
}

void TFAcc_main::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only the first show, and only with autoStart set, starts the start-up.
    if (m_started || !autoStart)
        return;
    m_started = true;
    // Queued through the event loop, so showing finishes before start-up runs; if start-up reports
    // failure the window closes.
    QTimer::singleShot(0, this, [this] {
        if (!runStartUp())
            close();
    });
}
