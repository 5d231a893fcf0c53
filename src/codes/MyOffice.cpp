/*
 * Edits the logged-in organisation's single settings row, scoped by LoginScope::of on the login
 * context. The constructor builds a two-column grid of line edits and a business combo, then caps
 * each edit at its database column width. The first showEvent runs FormShow once, which fills the
 * combo and then the editors from officesql::read. BitBtnSaveClick checks write permission and a
 * four-digit year, then writes every editor back through officesql::update. Only when that
 * succeeds does it copy the year and business into the shared login context, refresh the main
 * caption and close the screen.
 */
#include "codes/MyOffice.h"

#include "codes/CodeListScreen.h"
#include "codes/sql/OfficeSql.h"
#include "common/CommonUtil.h"
#include "common/EnterMovesFocus.h"
#include "common/UiHooks.h"
#include "ui/BoxWidth.h"
#include "ui/BusiCombo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVBoxLayout>
#include <iterator>

void SelectBusiItem(QComboBox* combo, const QString& busiCd)
{
    // Compares each item's code part with busiCd and stops at the first hit, so a later item with
    // the same code is never chosen.
    for (int i = 0; i < combo->count(); ++i)
        if (GetToken(1, u')', combo->itemText(i)).trimmed() == busiCd) {
            combo->setCurrentIndex(i);
            return;
        }
    // With no match the selection is cleared rather than left on an earlier business, so
    // BusiCodeOf then answers an empty code.
    combo->setCurrentIndex(-1);
}

QString BusiCodeOf(const QComboBox* combo)
{
    // With no item chosen currentText is empty, and so is the code.
    return GetToken(1, u')', combo->currentText()).trimmed();
}

TFMy_office::TFMy_office(TFDM* dm, QWidget* parent)
    : QWidget(parent), m_dm(dm), m_enter(new EnterMovesFocus(this))
{
    setObjectName(QStringLiteral("FMy_office"));
    setWindowTitle(QStringLiteral("환 경 설 정"));

    auto* group = new QGroupBox(QStringLiteral(" [ 사업자 정보 ]"), this);
    auto* grid = new QGridLayout(group);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);

    // A positive length is applied at once; 0 leaves the QLineEdit default, and the loop below
    // lowers every cap to its column width.
    BusiNo = addEdit(QStringLiteral("BusiNo"), 15);
    comp = addEdit(QStringLiteral("comp"), 30);
    ceo = addEdit(QStringLiteral("ceo"), 10);
    phone = addEdit(QStringLiteral("phone"), 30);
    edtFax = addEdit(QStringLiteral("edtFax"), 0);
    ZipNo = addEdit(QStringLiteral("ZipNo"), 0);
    addr1 = addEdit(QStringLiteral("addr1"), 40);
    types = addEdit(QStringLiteral("types"), 16);
    items = addEdit(QStringLiteral("items"), 16);
    edtYear = addEdit(QStringLiteral("edtYear"), 4);
    email = addEdit(QStringLiteral("email"), 0);
    edtID = addEdit(QStringLiteral("edtID"), 0);
    // Read-only for the user, but its text is still written back as user_id on save.
    edtID->setReadOnly(true);
    edtID->setStyleSheet(QStringLiteral("background-color: rgb(212, 208, 200);"));
    edtDesc = addEdit(QStringLiteral("edtDesc"), 0);
    appr_line = addEdit(QStringLiteral("appr_line"), 0);
    appr_line->setPlaceholderText(QStringLiteral("담당, 과장, 센터장"));
    appr_line->setToolTip(QStringLiteral("담당, 과장, 센터장"));
    cb_busi_cd = new QComboBox(group);
    cb_busi_cd->setObjectName(QStringLiteral("cb_busi_cd"));
    m_enter->watch(cb_busi_cd);

    // Each logical column takes two grid columns, label then editor: column 1 puts the label in
    // grid column 2 and the editor in 3, and span 3 stretches an editor at grid column 1 across
    // columns 1 to 3.
    auto place = [&](const QString& caption, QWidget* editor, int row, int column, int span = 1) {
        auto* label = new QLabel(caption, group);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setBuddy(editor);
        editor->setParent(group);
        grid->addWidget(label, row, column * 2);
        grid->addWidget(editor, row, column * 2 + 1, 1, span);
    };
    place(QStringLiteral("사업자번호"), BusiNo, 0, 0);
    place(QStringLiteral("상호명"), comp, 0, 1);
    place(QStringLiteral("대표자"), ceo, 1, 0);
    place(QStringLiteral("전화"), phone, 1, 1);
    place(QStringLiteral("FAX"), edtFax, 2, 0);
    place(QStringLiteral("우편"), ZipNo, 2, 1);
    place(QStringLiteral("주소"), addr1, 3, 0, 3);
    place(QStringLiteral("업태"), types, 4, 0);
    place(QStringLiteral("종목"), items, 4, 1);
    place(QStringLiteral("결산년도"), edtYear, 5, 0);
    place(QStringLiteral("E-Mail"), email, 5, 1);
    place(QStringLiteral("ID"), edtID, 6, 0);
    place(QStringLiteral("비고"), edtDesc, 6, 1);
    place(QStringLiteral("결재라인"), appr_line, 7, 0, 3);
    place(QStringLiteral("사업명 "), cb_busi_cd, 8, 0, 3);
    // Each box holds what its column holds, and says so when it refuses a key or a paste.
    const std::pair<QLineEdit*, const char*> columns[] = {
        {BusiNo, "busi_no"}, {comp, "comp_nm"},    {ceo, "ceo_nm"},       {phone, "phone_no"},
        {edtFax, "fax_no"},  {ZipNo, "zip_no"},    {addr1, "addr1"},      {types, "type_nm"},
        {items, "item_nm"},  {edtYear, "acc_year"}, {email, "email"},      {edtID, "user_id"},
        {edtDesc, "remarks"}, {appr_line, "appr_line"}};
    // Must run after place, because the caption is found through the label whose buddy is the box.
    // The cap is the smaller of the addEdit length and the t_my_office column width, so edtFax,
    // left at the default 32767, gets the column width, while comp keeps 30 when its column is
    // wider.
    for (const auto& [box, column] : columns) {
        QString caption;
        for (const QLabel* l : group->findChildren<QLabel*>())
            if (l->buddy() == box)
                caption = l->text().trimmed();
        const int width =
            boxwidth::columnWidth(QStringLiteral("t_my_office"), QString::fromLatin1(column));
        boxwidth::guard(box, qMin(box->maxLength(), width), caption);
    }
    // Only the editor columns 1 and 3 grow when the window widens; the label columns keep their
    // size.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnMinimumWidth(1, 170);
    grid->setColumnMinimumWidth(3, 170);

    BitBtnSave = new QPushButton(QStringLiteral("저장"), this);
    BitBtnSave->setObjectName(QStringLiteral("BitBtnSave"));
    BitBtnCancel = new QPushButton(QStringLiteral("취소"), this);
    BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
    for (QPushButton* b : {BitBtnSave, BitBtnCancel})
        b->setMinimumWidth(80);
    connect(BitBtnSave, &QPushButton::clicked, this, &TFMy_office::BitBtnSaveClick);
    connect(BitBtnCancel, &QPushButton::clicked, this, &TFMy_office::BitBtnCancelClick);

    // The view-only role reads the settings but never stores them.
    lblViewOnly = new QLabel(codes::viewOnlyCaption(), this);
    lblViewOnly->setObjectName(QStringLiteral("lblViewOnly"));
    lblViewOnly->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    // Both follow canWrite as it stands at construction; BitBtnSaveClick checks it again on each
    // click.
    lblViewOnly->setVisible(!m_dm->canWrite());
    BitBtnSave->setEnabled(m_dm->canWrite());

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblViewOnly);
    buttons->addStretch();
    buttons->addWidget(BitBtnSave);
    buttons->addWidget(BitBtnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    layout->addStretch();

    // Chained pairwise, so Tab from each widget leads to the next: 17 widgets give 16 links,
    // ending at BitBtnCancel.
    QWidget* order[] = {BusiNo,  comp,      ceo,        phone,      edtFax,      ZipNo,
                        addr1,   types,     items,      edtYear,    email,       edtID,
                        edtDesc, appr_line, cb_busi_cd, BitBtnSave, BitBtnCancel};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    resize(620, 360);
}

QLineEdit* TFMy_office::addEdit(const QString& name, int maxLength)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    m_enter->watch(edit);
    return edit;
}

void TFMy_office::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // m_shown limits the load to the first show, so hiding and showing the screen again keeps what
    // the user typed.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFMy_office::FormShow()
{
    // The combo must be filled before SelectBusiItem below can find the login's business in it.
    SetBusiCdToComboBox(*m_dm, cb_busi_cd);
    const LoginContext& login = m_dm->login();
    QSqlQuery q = m_dm->runQuery(officesql::read(LoginScope::of(login)));
    // Without a row the editors keep their texts (empty on first show), and the combo is still set
    // from the login.
    if (q.isActive() && q.next()) {
        const QSqlRecord r = q.record();
        auto text = [&](const char* field) { return r.value(QLatin1String(field)).toString(); };
        BusiNo->setText(text("busi_no"));
        comp->setText(text("comp_nm"));
        ceo->setText(text("ceo_nm"));
        phone->setText(text("phone_no"));
        edtFax->setText(text("fax_no"));
        ZipNo->setText(text("zip_no"));
        addr1->setText(text("addr1"));
        types->setText(text("type_nm"));
        items->setText(text("item_nm"));
        edtYear->setText(text("acc_year"));
        email->setText(text("email"));
        edtID->setText(text("user_id"));
        edtDesc->setText(text("remarks"));
        appr_line->setText(text("appr_line"));
    }
    // The chosen business comes from the login context, not from the stored row.
    SelectBusiItem(cb_busi_cd, login.gBusi_cd);
    BusiNo->setFocus();
}

void TFMy_office::BitBtnSaveClick()
{
    // The slot can still be reached with the button disabled, for example by a direct call, so
    // permission is checked here too.
    if (!m_dm->canWrite()) {
        ShowInfo(TFDM::viewOnlyMessage());
        return;
    }
    // Exactly four digits and nothing else: "2024" passes, while "24" and " 2024" are refused.
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    if (!fourDigits.match(edtYear->text()).hasMatch()) {
        ShowInfo(QStringLiteral("결산년도를 4자리로 입력하세요."));
        edtYear->setFocus();
        return;
    }
    // Empty when no business is chosen, and stored that way.
    const QString busi = BusiCodeOf(cb_busi_cd);
    LoginContext& login = m_dm->login();
    officesql::Office o;
    o.busiNo = BusiNo->text();
    o.name = comp->text();
    o.ceo = ceo->text();
    o.phone = phone->text();
    o.fax = edtFax->text();
    o.zip = ZipNo->text();
    o.addr1 = addr1->text();
    o.types = types->text();
    o.items = items->text();
    o.email = email->text();
    o.year = edtYear->text();
    o.userId = edtID->text();
    o.approvalLine = appr_line->text();
    o.busi = busi;
    o.remarks = edtDesc->text();
    // Uses the login context's scope as it was before this save.
    const bool saved = m_dm->ExecSQL_Query(officesql::update(LoginScope::of(login), o));
    if (!saved) {
        // The stored row is unchanged, so the context and the caption stay as they are.
        ShowInfo(m_dm->lastError());
        return;
    }
    // Changed only after the update succeeded, so later screens read the year and business just
    // stored.
    login.gAcc_year = edtYear->text();
    login.gBusi_cd = busi;
    uiHooks().refreshMainCaption();
    ShowInfo(QStringLiteral("저장하였습니다."));
    CloseScreen(this);
}

void TFMy_office::BitBtnCancelClick()
{
    CloseScreen(this);
}
