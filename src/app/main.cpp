/*
 * Starts the program. Info options are answered on standard output and end it; otherwise the
 * application's name, version, font, icon and hooks are set. It then creates the data module,
 * registers it as the instance, builds and shows the main window, and runs the event loop until
 * the window closes.
 */
#include "app/ClientPicture.h"
#include "app/MainWindow.h"
#include "common/DialogHooks.h"
#include "common/MyGauge.h"
#include "common/QtKorean.h"
#include "data/TFDM.h"

#include <QApplication>
#include <QFont>

#include <cstdio>
#include <cstring>

namespace {

const char kHelp[] = "사용법: nurisem [--help] [--version]\n"
                     "\n"
                     "누리셈: 비영리 기관의 예산 회계 프로그램입니다(관/항/목 예산 과목).\n"
                     "시작하면 로그인 창이 열립니다. 데이터베이스 연결은 설정 파일\n"
                     "vellum.net에서 읽습니다: NURISEM_HOME 폴더, 없으면 프로그램 폴더 또는\n"
                     "~/.config/nurisem. 연결과 기관은 nurisem-admin으로 만듭니다.\n"
                     "\n"
                     "  -h, --help     이 도움말을 보여 주고 끝냅니다.\n"
                     "  -v, --version  버전을 보여 주고 끝냅니다.\n";

// Answered before QApplication exists, so both work without a display.
int answerInfoOption(int argc, char** argv)
{
    // The first info option found decides the answer and later arguments are not looked at, so "-v
    // --help" prints the version.
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (!std::strcmp(argv[i], "--version") || !std::strcmp(argv[i], "-v")) {
            std::fputs("nurisem " NURISEM_VERSION "\n", stdout);
            return 0;
        }
    }
    // A negative result tells main to go on and start the GUI; zero or more is the exit code to
    // return.
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (const int code = answerInfoOption(argc, argv); code >= 0)
        return code;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("nurisem"));
    QApplication::setApplicationVersion(QStringLiteral(NURISEM_VERSION));
    // The screens were drawn for Malgun Gothic; Nanum Gothic stands in where it is missing.
    QFont::insertSubstitutions(QStringLiteral("맑은 고딕"),
                               {QStringLiteral("NanumGothic"), QStringLiteral("Noto Sans CJK KR")});
    QFont font(QStringLiteral("맑은 고딕"));
    font.setPixelSize(13);
    QApplication::setFont(font);
    QApplication::setWindowIcon(AppIcon());
    InstallQtKorean();
    InstallDialogHooks();

    // The data module is declared before the window, so it outlives the window that holds a
    // pointer to it: locals are destroyed in reverse order.
    TFDM dm;
    TFDM::setInstance(&dm);
    TFAcc_main window(&dm);
    // The two-argument setParent passes the gauge's current window flags along, since the
    // one-argument form resets them.
    TFMyGauge::instance()->setParent(&window, TFMyGauge::instance()->windowFlags());
    window.show();
    return QApplication::exec();
}
