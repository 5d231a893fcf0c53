// The program's one top-level window: a multi-document frame whose menu and tool bar
// open every screen.
#pragma once

#include <QMainWindow>
#include <QMargins>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStringList>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class TFDM;

class TFAcc_main : public QMainWindow
{
    Q_OBJECT
public:
    explicit TFAcc_main(TFDM* dm, QWidget* parent = nullptr);
    ~TFAcc_main() override;

    static TFAcc_main* instance();

    enum class Kind
    {
        Child,
        Separate
    };
    // A new instance on every call: the same screen may be open several times.
    template <class Screen> Screen* IsCreateForm(const QString& caption, Kind kind = Kind::Child)
    {
        auto* screen = new Screen(m_dm);
        showScreen(screen, caption, kind);
        return screen;
    }
    void showScreen(QWidget* screen, const QString& caption, Kind kind);

    // Also closes every open screen when the organisation, fiscal year or business changed
    // since the last call: a screen keeps the scope it was opened with and would go on
    // writing under it.
    void MainCaptionVerionUp();
    // The client area of a window that wants `wanted` with the given frame, fitted into
    // and centred in the available screen area.
    static QRect fittedGeometry(const QSize& wanted, const QMargins& frame, const QRect& available);
    // `rect` moved (and, when larger, cut down) so that it lies wholly within `area`; a rect
    // already inside is left where it is.
    static QRect keptInside(const QRect& rect, const QRect& area);
    void fitToScreen(const QSize& wanted);
    // The start-up sequence; false when the program is to end.
    bool runStartUp();

    QString gMainCaption;
    // Showing the window for the first time runs the start-up sequence (tests call it).
    bool autoStart = true;
    QMdiArea* mdiArea() const { return m_mdi; }
    QMenu* adminMenu() const { return m_adminMenu; }
    QAction* action(const QString& objectName) const;
    TFDM* dataModule() const { return m_dm; }

    QLabel* lblYear;
    QLabel* lblBusi_nm;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenu();
    void buildToolBar();
    void buildClientArea();
    void placeClientArea();
    void connectScreens();
    void openYearChange();
    void openPassChange();
    void closeScreens();

    TFDM* m_dm;
    QMdiArea* m_mdi;
    QMenu* m_adminMenu = nullptr;
    QWidget* m_backdrop = nullptr;
    bool m_started = false;
    QList<QPointer<QWidget>> m_separateScreens;
    QStringList m_scope; // organisation, fiscal year, business the open screens were made for
};
