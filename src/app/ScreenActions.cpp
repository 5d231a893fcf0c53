// Which screen each menu item opens, and how.
#include "admin/AuditTrailScreen.h"
#include "admin/BudgetVersionScreen.h"
#include "admin/BackupScreen.h"
#include "admin/MonthClose.h"
#include "app/MainWindow.h"
#include "codes/AccCode.h"
#include "codes/AccYearChange.h"
#include "codes/BudgCode.h"
#include "codes/BusiCode.h"
#include "codes/Company.h"
#include "codes/Employee.h"
#include "codes/MyOffice.h"
#include "data/TFDM.h"
#include "entry/Form11.h"
#include "entry/Form21.h"
#include "entry/TransferScreen.h"
#include "ledgers/CashBook.h"
#include "ledgers/GeneralLedger.h"
#include "ledgers/KeyedLedgers.h"
#include "payroll/ZorUpdate.h"
#include "statements/BudgetVersionReport.h"
#include "statements/ExecutionReport.h"
#include "statements/InsuranceScreen.h"
#include "statements/TransferReport.h"
#include "statements/YearStatements.h"

#include <QAction>

// Each menu item is found by its object name through action(), so the actions have to exist before
// this runs. Every trigger then opens a fresh screen.
void TFAcc_main::connectScreens()
{
    // Connected with this window as context, so the connection ends when the window is destroyed;
    // makeScreen is a generic lambda so each item can carry its own screen type.
    auto open = [this](const char* item, auto makeScreen) {
        connect(action(QString::fromLatin1(item)), &QAction::triggered, this, makeScreen);
    };
    // Without a Kind argument a screen opens as a child inside the MDI area.
    open("N1_1", [this] { IsCreateForm<TForm11>(QStringLiteral("예산액 목록")); });
    open("N1_2", [this] { IsCreateForm<TForm21>(QStringLiteral("결의서(수입,지출) 조회")); });
    open("N2_1", [this] { IsCreateForm<TFBudg_won01>(QStringLiteral("현금출납부")); });
    open("N2_2", [this] { IsCreateForm<TFBudg_won02>(QStringLiteral("계정별 원장")); });
    open("N2_3", [this] { IsCreateForm<TFBudg_won03>(QStringLiteral("총계정 원장")); });
    open("N2_4", [this] { IsCreateForm<TFBudg_won04>(QStringLiteral("거래처 원장")); });
    open("N3_1", [this] { IsCreateForm<TFBudg_tot01>(QStringLiteral("세입예산서")); });
    open("N3_2", [this] { IsCreateForm<TFBudg_tot02>(QStringLiteral("세출예산서")); });
    open("N3_3", [this] { IsCreateForm<TFBudg_tot03>(QStringLiteral("결산서(총괄표)")); });
    open("N3_4", [this] { IsCreateForm<TFBudg_ver01>(QStringLiteral("추경예산서")); });
    open("N1_3", [this] { IsCreateForm<TFBudg_trans01>(QStringLiteral("예산 전용 입력")); });
    open("N3_6", [this] { IsCreateForm<TFBudg_trans02>(QStringLiteral("과목 전용조서")); });
    open("N3_5", [this] { IsCreateForm<TFBudg_exec>(QStringLiteral("예산 대비 집행 현황")); });
    // The caption is worked out at each click from the data module, not once at connection time.
    open("N5_1", [this] {
        IsCreateForm<TFBudg_4insu01>(
            TFBudg_4insu01::menuCaption(InsuranceReport::Kind::Acquisition, m_dm));
    });
    // The loss report takes its caption from the same menuCaption function as the acquisition
    // report, differing only in the Kind passed.
    open("N5_2", [this] {
        IsCreateForm<TFBudg_4insu02>(
            TFBudg_4insu01::menuCaption(InsuranceReport::Kind::Loss, m_dm));
    });
    // These code registers, and the backup screen below, are opened as separate windows rather
    // than MDI children.
    open("N7_1",
         [this] { IsCreateForm<TFBusi_code>(QStringLiteral("사업명 등록"), Kind::Separate); });
    open("N7_2_1",
         [this] { IsCreateForm<TFBudg_code20>(QStringLiteral("관(항목) 등록"), Kind::Separate); });
    open("N7_2_2",
         [this] { IsCreateForm<TFBudg_code30>(QStringLiteral("항(항목) 등록"), Kind::Separate); });
    open("N7_2_3",
         [this] { IsCreateForm<TFBudg_code40>(QStringLiteral("목(항목) 등록"), Kind::Separate); });
    open("N7_3", [this] { IsCreateForm<TFAcc_code>(QStringLiteral("계정(세목)코드등록")); });
    open("N7_5", [this] { IsCreateForm<TFCompany>(QStringLiteral("거래처 등록")); });
    open("N8_2", [this] { IsCreateForm<TFMy_office>(QStringLiteral("환 경 설 정")); });
    open("N8_3", [this] { IsCreateForm<TFEmployee>(QStringLiteral("사원정보 등록")); });
    // The year change is not a screen kept open; it goes through openYearChange.
    open("N8_5", [this] { openYearChange(); });
    open("N8_6", [this] { IsCreateForm<TFMonthClose>(QStringLiteral("월 마감")); });
    open("N8_7", [this] { IsCreateForm<TFAuditTrail>(QStringLiteral("변경 이력 조회")); });
    open("N8_8", [this] { IsCreateForm<TFBudgetVersion>(QStringLiteral("예산 차수 관리")); });
    open("N8_9", [this] { IsCreateForm<TFBackup>(QStringLiteral("백업"), Kind::Separate); });
    // This screen supplies its own caption.
    open("N6_1", [this] { IsCreateForm<TFZor_update01>(TFZor_update01::caption()); });
}

void TFAcc_main::openYearChange()
{
    // Only a year change that reports success refreshes the caption and scope; a cancelled or
    // failed one leaves the caption and the open screens as they were.
    if (ExecuteAccYearChange(m_dm->get_year(), m_dm))
        MainCaptionVerionUp();
}
