#include "app/ClientPicture.h"
#include "app/MainWindow.h"
#include "common/DialogHooks.h"
#include "common/MyGauge.h"
#include "data/TFDM.h"

#include <QApplication>
#include <QFont>

int main(int argc, char** argv)
{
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
    InstallDialogHooks();

    TFDM dm;
    TFDM::setInstance(&dm);
    TFAcc_main window(&dm);
    TFMyGauge::instance()->setParent(&window, TFMyGauge::instance()->windowFlags());
    window.show();
    return QApplication::exec();
}
