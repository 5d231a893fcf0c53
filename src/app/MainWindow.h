// The program's one top-level window: a multi-document frame whose menu and tool bar
// open every screen.
#pragma once

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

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

    void MainCaptionVerionUp();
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

    TFDM* m_dm;
    QMdiArea* m_mdi;
    QMenu* m_adminMenu = nullptr;
    QWidget* m_backdrop = nullptr;
    bool m_started = false;
};
