/*
 * Builds the trading-partner screen on CodeListScreen. An entry grid of captioned line edits sits
 * above a list grid, with find, add and excel buttons added to the bottom bar and a popup menu of
 * its own. loadRow copies the current grid row into the editors and switches to edit mode. saveNew
 * inserts the edited partner under a freshly allocated code, and saveEdit updates the row named by
 * the code label. m_orderField and m_descending feed both the list reload and the excel export, so
 * an export comes out in the order the grid shows. Every successful save or delete reloads by
 * name, ascending, and then places the cursor on the affected partner or its neighbour.
 */
#include "codes/Company.h"

#include "codes/Pickers.h"
#include "codes/sql/CompanySql.h"
#include "common/CommonUtil.h"
#include "common/UiHooks.h"
#include "export/GridExcelExport.h"
#include "ui/BoxWidth.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>

using codes::makeButton;
using codes::today;

TFCompany::TFCompany(TFDM* dm, QWidget* parent) : CodeListScreen(dm, parent)
{
    setObjectName(QStringLiteral("FCompany"));
    setWindowTitle(QStringLiteral("거래처 등록"));

    QGridLayout* grid = entryLayout();
    addCaption(QStringLiteral("코드"), 0, 0);
    code = new QLabel(this);
    code->setObjectName(QStringLiteral("code"));
    code->setFrameShape(QFrame::Panel);
    code->setFrameShadow(QFrame::Sunken);
    code->setMinimumWidth(70);
    // The code is a label, not an editor, so a partner's code is only ever set from a loaded row
    // or from the number a save allocated.
    grid->addWidget(code, 0, 1, Qt::AlignLeft);

    edtCompany = addLineEdit(QStringLiteral("edtCompany"), QStringLiteral("거래처명"), 1, 0, 24);
    edtCeo_nm = addLineEdit(QStringLiteral("edtCeo_nm"), QStringLiteral("대표자"), 1, 2, 8);
    edtBusi_no = addLineEdit(QStringLiteral("edtBusi_no"), QStringLiteral("사업번호"), 1, 4);
    // The dashes are shown, never stored.
    edtBusi_no->setInputMask(QStringLiteral("000-00-00000;_"));
    edtPhone = addLineEdit(QStringLiteral("edtPhone"), QStringLiteral("전화"), 2, 0, 16);
    edtMp = addLineEdit(QStringLiteral("edtMp"), QStringLiteral("휴대폰"), 2, 2, 16);
    edtFax = addLineEdit(QStringLiteral("edtFax"), QStringLiteral("팩스"), 2, 4, 16);
    edtManager = addLineEdit(QStringLiteral("edtManager"), QStringLiteral("담당자"), 3, 0, 20);
    edtTypes = addLineEdit(QStringLiteral("edtTypes"), QStringLiteral("업태"), 3, 2,
                           boxwidth::columnWidth(QStringLiteral("t_company"), QStringLiteral("type_nm")));
    edtItems = addLineEdit(QStringLiteral("edtItems"), QStringLiteral("종목"), 3, 4, 14);
    edtEmail = addLineEdit(QStringLiteral("edtEmail"), QStringLiteral("E-MAIL"), 4, 0,
                           boxwidth::columnWidth(QStringLiteral("t_company"), QStringLiteral("email")), 3);

    // The zip edit and its "?" button share grid cell (4, 5) through a margin-free box. The button
    // takes no focus. The caption's buddy is the edit itself, not the box around it.
    QLabel* zipCaption = addCaption(QStringLiteral("우편"), 4, 4);
    auto* zipBox = new QWidget(this);
    auto* zipLayout = new QHBoxLayout(zipBox);
    zipLayout->setContentsMargins(0, 0, 0, 0);
    zipLayout->setSpacing(2);
    edtZip_no = new QLineEdit(zipBox);
    edtZip_no->setObjectName(QStringLiteral("edtZip_no"));
    boxwidth::fit(edtZip_no, QStringLiteral("t_company"), QStringLiteral("zip_no"),
                  QStringLiteral("우편"));
    auto* zipButton = new QPushButton(QStringLiteral("?"), zipBox);
    zipButton->setObjectName(QStringLiteral("SpeedButtonZip"));
    zipButton->setFixedWidth(24);
    zipButton->setFocusPolicy(Qt::NoFocus);
    zipLayout->addWidget(edtZip_no);
    zipLayout->addWidget(zipButton);
    zipCaption->setBuddy(edtZip_no);
    grid->addWidget(zipBox, 4, 5);

    edtAddr1 = addLineEdit(QStringLiteral("edtAddr1"), QStringLiteral("주소"), 5, 0, 50, 3);
    edtAddr2 = new QLineEdit(this);
    edtAddr2->setObjectName(QStringLiteral("edtAddr2"));
    boxwidth::fit(edtAddr2, QStringLiteral("t_company"), QStringLiteral("addr2"),
                  QStringLiteral("주소"));
    grid->addWidget(edtAddr2, 5, 4, 1, 2);
    edtDesc = addLineEdit(QStringLiteral("edtDesc"), QStringLiteral("비고"), 6, 0, 40, 5);
    // Only the editor columns 1, 3 and 5 take extra width; the caption columns 0, 2 and 4 keep
    // their natural size.
    for (int c : {1, 3, 5})
        grid->setColumnStretch(c, 1);

    // Below the list: count, search, add, excel, delete, close.
    BitBtnFind = makeButton(this, QStringLiteral("BitBtnFind"), QStringLiteral("찾기(F5)"),
                            QStyle::SP_FileDialogContentsView);
    BitBtnAdd =
        makeButton(this, QStringLiteral("BitBtnAdd"), QStringLiteral("추가"), QStyle::SP_FileIcon);
    BitBtnExcel = makeButton(this, QStringLiteral("BitBtnExcel"), QStringLiteral("엑셀"),
                             QStyle::SP_DialogSaveButton);
    // Every insert uses the same index, which pushes the widget inserted before it to the right.
    // Inserting Excel, then Add, then Find in front of Delete leaves the bar reading Find, Add,
    // Excel, Delete.
    const int at = bottomBar()->indexOf(BitBtnDelete);
    bottomBar()->insertWidget(at, BitBtnExcel);
    bottomBar()->insertWidget(at, BitBtnAdd);
    bottomBar()->insertWidget(at, BitBtnFind);
    connect(BitBtnFind, &QPushButton::clicked, this, &TFCompany::BitBtnFindClick);
    connect(BitBtnAdd, &QPushButton::clicked, this, &TFCompany::BitBtnAddClick);
    connect(BitBtnExcel, &QPushButton::clicked, this, &TFCompany::BitBtnExcelClick);
    // WidgetWithChildrenShortcut makes F5 fire while focus is anywhere inside this screen, in the
    // grid as well as in an editor, and not while another window has it.
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this, nullptr, nullptr,
                             Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, &TFCompany::BitBtnFindClick);

    // The partner list's own popup: no delete item here.
    PopupMenu1->removeAction(N1);
    N_use = PopupMenu1->addAction(QStringLiteral("사용"));
    N_use->setObjectName(QStringLiteral("N_use"));
    N_stop = PopupMenu1->addAction(QStringLiteral("중지"));
    N_stop->setObjectName(QStringLiteral("N_stop"));
    PopupMenu1->addSeparator();
    N_find = PopupMenu1->addAction(QStringLiteral("찾                 기"));
    N_find->setObjectName(QStringLiteral("N_find"));
    N_excel = PopupMenu1->addAction(QStringLiteral("엑셀로 자료 보냄"));
    N_excel->setObjectName(QStringLiteral("N_excel"));
    markWriting(BitBtnAdd);
    markWriting(N_use);
    markWriting(N_stop);
    connect(N_find, &QAction::triggered, this, &TFCompany::BitBtnFindClick);
    connect(N_excel, &QAction::triggered, this, &TFCompany::N_excelClick);

    auto text = [](const char* field, const char* title, int width) {
        return GridColumn::text(QString::fromUtf8(field), QString::fromUtf8(title), width);
    };
    DBGrid1->setColumns({text("comp_no", "코드", 54), text("comp_nm", "거래처명", 161),
                         text("ceo_nm", "대표", 65), text("busi_no", "사업자번호", 100),
                         text("manager", "담당자", 71), text("phone_no", "전화번호", 100),
                         text("mp_no", "휴대폰", 100), text("fax_no", "FAX", 100),
                         text("type_nm", "업태", 100), text("item_nm", "종목", 100),
                         text("email", "E-Mail", 100), text("zip_no", "우편번호", 100),
                         text("addr1", "주소(1)", 100), text("addr2", "주소(2)", 100),
                         text("reg_date", "등록일", 64), text("upd_date", "수정일", 65),
                         text("remarks", "비고", 100)});
    // Titles must be clickable for sectionClicked to fire; the clicked section index is handed to
    // DBGrid1TitleClick.
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TFCompany::DBGrid1TitleClick);

    setRowFields(QStringLiteral("comp_nm"), QStringLiteral("comp_no"));
    setNameCheck(edtCompany, QStringLiteral("거래처명이 입력되지않았습니다."));
    m_orderField = QStringLiteral("comp_nm");

    // Tab runs through the editors in screen order and on to Save and Cancel. Enter handling is
    // attached to the first 14 entries, the editors alone, so the two buttons are left out of it.
    const QList<QWidget*> order = {
        edtCompany, edtCeo_nm, edtBusi_no, edtPhone, edtMp,    edtFax,  edtManager, edtTypes,
        edtItems,   edtEmail,  edtZip_no,  edtAddr1, edtAddr2, edtDesc, BitBtnSave, BitBtnCancel};
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order.at(i), order.at(i + 1));
    attachEnterKey(order.mid(0, 14));
    resize(900, 620);
}

QWidget* TFCompany::firstFocus() const
{
    return edtCompany;
}

// ------------------------------------------------------------------ list

LoginScope TFCompany::scope() const
{
    // A fresh LoginScope is taken from the current login for every statement, so listing,
    // inserting, updating, counting and deleting all run under the scope the user is signed in
    // with.
    return LoginScope::of(m_dm->login());
}

SqlStatement TFCompany::listStatement() const
{
    return companysql::list(scope(), m_dm->dialect(), m_orderField, m_descending);
}

void TFCompany::reloadOrdered(const QString& field)
{
    // An empty field resets to name, ascending; this is what every save and delete asks for, so
    // they discard any ordering chosen by a title click.
    if (field.isEmpty()) {
        m_orderField = QStringLiteral("comp_nm");
        m_descending = false;
    } else {
        m_orderField = field;
        // The flag flips on each call, whatever the column. With "comp_nm" (seven characters) and
        // m_descending false, one click sorts descending and the next ascending. A click on a
        // different column after a descending sort gives ascending. A field of three characters or
        // fewer always sorts ascending.
        m_descending = field.size() > 3 && !m_descending;
    }
    reloadList();
}

void TFCompany::DBGrid1TitleClick(int column)
{
    const GridColumns& columns = DBGrid1->columns();
    // Only a column of the grid ever names the ordering.
    if (column < 0 || column >= columns.size())
        return;
    reloadOrdered(columns.at(column).field);
}

// ------------------------------------------------------------------ modes and editors

void TFCompany::setMode(bool edit)
{
    // In edit mode Cancel is enabled and Add and Delete are withheld through enableWriting.
    // Leaving edit mode reverses all three.
    setEditMode(edit);
    BitBtnCancel->setEnabled(edit);
    enableWriting(BitBtnAdd, !edit);
    enableWriting(BitBtnDelete, !edit);
}

void TFCompany::newModeKeepingInput()
{
    // Only the code label is emptied and the screen leaves edit mode, so the typed fields stay
    // while no stored partner is tied to them any more.
    code->clear();
    setMode(false);
}

void TFCompany::clearEditors()
{
    code->clear();
    for (QLineEdit* e : {edtCompany, edtCeo_nm, edtBusi_no, edtPhone, edtMp, edtFax, edtManager,
                         edtTypes, edtItems, edtEmail, edtZip_no, edtAddr1, edtAddr2, edtDesc})
        e->clear();
    setMode(false);
}

void TFCompany::loadRow()
{
    // Each editor is filled from the grid's current row by field name. The business number arrives
    // as stored and is laid out by the edit's input mask.
    auto value = [this](const char* field) {
        return DBGrid1->currentValue(QString::fromUtf8(field)).toString();
    };
    code->setText(value("comp_no"));
    edtCompany->setText(value("comp_nm"));
    edtCeo_nm->setText(value("ceo_nm"));
    edtBusi_no->setText(value("busi_no"));
    edtPhone->setText(value("phone_no"));
    edtMp->setText(value("mp_no"));
    edtFax->setText(value("fax_no"));
    edtManager->setText(value("manager"));
    edtTypes->setText(value("type_nm"));
    edtItems->setText(value("item_nm"));
    edtEmail->setText(value("email"));
    edtZip_no->setText(value("zip_no"));
    edtAddr1->setText(value("addr1"));
    edtAddr2->setText(value("addr2"));
    edtDesc->setText(value("remarks"));
    setMode(true);
    edtCompany->setFocus();
}

void TFCompany::BitBtnAddClick()
{
    clearEditors();
    edtCompany->setFocus();
}

// ------------------------------------------------------------------ save

QString TFCompany::nextCompNo() const
{
    return proposeNumber(companysql::codeSpec());
}

companysql::Partner TFCompany::editedPartner() const
{
    companysql::Partner p;
    p.name = edtCompany->text();
    p.ceo = edtCeo_nm->text();
    // Reducing the masked text to digits keeps the mask's separators out of the stored business
    // number.
    p.busiNo = DigitsOnly(edtBusi_no->text());
    p.manager = edtManager->text();
    p.phone = edtPhone->text();
    p.mobile = edtMp->text();
    p.fax = edtFax->text();
    p.types = edtTypes->text();
    p.items = edtItems->text();
    p.email = edtEmail->text();
    p.zip = edtZip_no->text();
    p.addr1 = edtAddr1->text();
    p.addr2 = edtAddr2->text();
    p.remarks = edtDesc->text();
    // editedPartner serves both saveNew and saveEdit, so regDate carries today's date in either
    // case.
    p.regDate = today();
    return p;
}

void TFCompany::saveNew()
{
    const companysql::Partner p = editedPartner();
    // nextCompNo is only the first number tried. insertNumbered calls the lambda with the number
    // being tried and writes the one that succeeded into c. p is built once beforehand, so every
    // attempt inserts the same values.
    const QString first = nextCompNo();
    QString c;
    // The input stays on a refusal, so the user can correct it and save again.
    if (!insertNumbered(
            companysql::codeSpec(), first,
            [&](const QString& number) { return companysql::insert(scope(), number, p); }, &c,
            QStringLiteral("네트워크 에러!!"))) {
        // A failed save leaves no code in the label, so no number is shown that was never stored.
        code->clear();
        return;
    }
    // After success the new partner is located in the reloaded list, then the form is cleared,
    // ready for the next partner.
    code->setText(c);
    reloadOrdered();
    DBGrid1->locate(QStringLiteral("comp_no"), c);
    clearEditors();
    edtCompany->setFocus();
}

void TFCompany::saveEdit()
{
    const QString c = code->text();
    // A refused update, or one whose row is gone, keeps the input.
    if (!execWrite(companysql::update(scope(), c, editedPartner()),
                   QStringLiteral("네트워크 에러!!")))
        return;
    // An update that touches no row can still succeed, so the count query is what detects a
    // partner that was deleted elsewhere in the meantime.
    if (!confirmRowExists(companysql::count(scope(), c)))
        return;
    reloadOrdered();
    DBGrid1->locate(QStringLiteral("comp_no"), c);
    clearEditors();
    edtCompany->setFocus();
}

// ------------------------------------------------------------------ delete

bool TFCompany::deleteCurrentRow()
{
    // Deletes by the code of the grid's current row, within the login scope; the result reports
    // whether the statement ran.
    return m_dm->ExecSQL_Query(
        companysql::remove(scope(), DBGrid1->currentValue(QStringLiteral("comp_no")).toString()));
}

void TFCompany::BitBtnDeleteClick()
{
    if (DBGrid1->isEmpty())
        return;
    if (!canWrite()) {
        ShowInfo(TFDM::viewOnlyMessage());
        return;
    }
    const QString name = DBGrid1->currentValue(QStringLiteral("comp_nm")).toString();
    if (!AskYesNo(u'"' + name + u'"' + QStringLiteral(" 거래처를 삭제하시겠습니까?")))
        return;
    if (!deleteCurrentRow()) {
        // Without error text the message is just "네트워크 에러!!!"; otherwise the driver's text follows
        // after a blank line.
        const QString why = m_dm->lastError();
        ShowInfo(why.isEmpty() ? QStringLiteral("네트워크 에러!!!")
                               : QStringLiteral("네트워크 에러!!!\n\n") + why);
        return;
    }
    // The partner above the deleted one is noted while the grid still holds the old rows, because
    // the reload rebuilds them in name order. At row 0, or with no current row (-1), nothing is
    // noted and only a plain reload follows. For example, deleting row 5 notes row 4's code and
    // hands it to locateOrFirst after the reload.
    const int row = DBGrid1->currentRow();
    if (row <= 0) {
        reloadOrdered();
        return;
    }
    const QString noted = DBGrid1->value(row - 1, QStringLiteral("comp_no")).toString();
    reloadOrdered();
    locateOrFirst(QStringLiteral("comp_no"), noted);
}

// ------------------------------------------------------------------ search and export

void TFCompany::BitBtnFindClick()
{
    if (DBGrid1->isEmpty())
        return;
    bool ok = false;
    const QString text =
        InputBox(QStringLiteral("거래처명/대표자 검색"), QStringLiteral("입력   "), QString(), &ok);
    // A cancelled box, or an entry of only spaces, ends the search before SelectCompany is called.
    if (!ok || text.trimmed().isEmpty())
        return;
    const QString chosen = SelectCompany(text, m_dm);
    if (chosen.isEmpty())
        return;
    // SelectCompany returns a '|'-separated string, or an empty one when nothing was chosen. Token
    // 1 of it is taken as the comp_no to locate.
    DBGrid1->locate(QStringLiteral("comp_no"), GetToken(1, u'|', chosen));
    DBGrid1->setFocus();
}

void TFCompany::exportList()
{
    // The export reruns the list's own statement through a separate query, so rows arrive in the
    // current sort order, and the grid's columns supply the titles. An inactive query ends the
    // export without a message here.
    const SqlStatement st = listStatement();
    QSqlQuery& rows = m_dm->Open_QueryExcel(st);
    if (!rows.isActive())
        return;
    // The list has no period, so the subtitle is the date alone.
    TGridExcelExport::DBGridToExcel2(QStringLiteral("거래처 목록"),
                                     QStringLiteral("출력일: ") + today(), rows,
                                     DBGrid1->columns());
}

void TFCompany::BitBtnExcelClick()
{
    exportList();
}

void TFCompany::N_excelClick()
{
    // Only the popup route asks for confirmation; the button exports straight away.
    if (!AskYesNo(QStringLiteral("자료를 엑셀로 보내시겠습니다.")))
        return;
    exportList();
}
