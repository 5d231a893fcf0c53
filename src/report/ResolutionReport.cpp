/*
 * Builds the filled resolution form for one document. BuildResolutionReport loads the template and
 * checks that every object the program fills is a text object and that the line object sits in the
 * master-data band. It then reads the document's lines, sums their amounts and fills the header
 * objects from the first line. ResolutionTotalText and ApprovalLineBoxes shape two of those texts,
 * and markPrinted gives the statement that flags the header as printed. Each failure returns early
 * with its own outcome and message, so only a Ready build carries a usable doc.
 */
#include "report/ResolutionReport.h"

#include "common/CommonUtil.h"

#include <QSqlRecord>

#include <algorithm>

namespace {

// The one filled object that repeats per line: it is a required name, must also sit in the
// master-data band, and is bound to a column rather than set once.
const QString kLineAccName = QStringLiteral("fmLineAcc_nm");

QString badTemplate(const QString& path, const QString& why)
{
    // Every template fault found after loading shares this heading and names the file, so the user
    // knows which template to mend.
    return QStringLiteral("결의서 양식 파일을 쓸 수 없습니다.\n%1: %2").arg(path, why);
}

} // namespace

QStringList ResolutionObjectNames()
{
    return {QStringLiteral("fmTitle"),
            QStringLiteral("fmYear"),
            QStringLiteral("fmAcc_no"),
            QStringLiteral("fmApprLine1"),
            QStringLiteral("fmApprLine2"),
            QStringLiteral("fmApprLine3"),
            QStringLiteral("fmAcc_cd"),
            QStringLiteral("fmBudg_nm02"),
            QStringLiteral("fmBudg_nm03"),
            QStringLiteral("fmBudg_nm04"),
            QStringLiteral("fmAcc_nm"),
            QStringLiteral("fmIn_date"),
            QStringLiteral("fmAppr_date"),
            QStringLiteral("fmCash_date"),
            QStringLiteral("fmIncm_date"),
            QStringLiteral("fmTot_mon"),
            QStringLiteral("fmCompany"),
            QStringLiteral("fmMemo"),
            kLineAccName};
}

QString ResolutionTotalText(qint64 total)
{
    const QString figures = FormatNumStr(QString::number(total), 0);
    const QString words = total == 0 ? QString() : AmountToKorean(total);
    return QStringLiteral("금") + figures + QStringLiteral("원(금") + words + u')';
}

QStringList ApprovalLineBoxes(const QString& apprLine)
{
    QStringList boxes;
    // Always exactly three entries, one per box, so callers may index 0 to 2 without checking how
    // long the approval line was.
    for (int i = 1; i <= 3; ++i)
        boxes << GetToken(i, u',', apprLine).trimmed();
    return boxes;
}

SqlStatement ResolutionStatements::markPrinted(const LoginContext& login, const QString& clss,
                                               const QString& accNo)
{
    // The binds follow the placeholders' order: document number, class, business, organisation.
    return {QStringLiteral(" update t_acc_mst set prn_yn = 'P'  where acc_no = ? "
                           " and clss_cd = ? "
                           " and busi_cd = ? "
                           " and gb_comp_no = ? "),
            {accNo, clss, login.gBusi_cd, login.gComp_no}};
}

ResolutionBuild BuildResolutionReport(TFDM& dm, const QString& clss, const QString& accNo,
                                      const QString& templatePath)
{
    ResolutionBuild out;
    QString why;
    // LoadReportTemplate supplies its own reason in why, so this message appends it directly
    // instead of going through badTemplate.
    if (!LoadReportTemplate(templatePath, &out.doc.tpl, &why)) {
        out.outcome = ResolutionBuild::Outcome::BadTemplate;
        out.message = QStringLiteral("결의서 양식 파일을 쓸 수 없습니다.\n") + why;
        return out;
    }
    ReportDocument& doc = out.doc;
    // Every required object is checked before anything is filled, so a template lacking one fails
    // whole instead of printing a half-filled form.
    for (const QString& name : ResolutionObjectNames()) {
        const ReportObject* o = doc.tpl.findObject(name);
        if (!o || o->kind != ReportObject::Kind::Text) {
            out.outcome = ResolutionBuild::Outcome::BadTemplate;
            out.message = badTemplate(
                templatePath, QStringLiteral("텍스트 개체 \"%1\"이(가) 없습니다.").arg(name));
            return out;
        }
    }
    // The line object must repeat per row, which only the master-data band does; a template with
    // no such band fails the same way as one holding the object elsewhere.
    const ReportBand* data = doc.tpl.band(BandKind::MasterData);
    const bool lineInData =
        data && std::any_of(data->objects.cbegin(), data->objects.cend(),
                            [](const ReportObject& o) { return o.name == kLineAccName; });
    if (!lineInData) {
        out.outcome = ResolutionBuild::Outcome::BadTemplate;
        out.message = badTemplate(
            templatePath,
            QStringLiteral("텍스트 개체 \"%1\"이(가) masterData 띠에 없습니다.").arg(kLineAccName));
        return out;
    }

    // Class "10" is income; title, heading and line column switch together, and any other class
    // prints as expenditure.
    const bool income = clss == QLatin1String("10");
    doc.setText(QStringLiteral("fmTitle"),
                income ? QStringLiteral("수입결의서") : QStringLiteral("지출결의서"));
    // The table's heading names the side of the budget; a template without the object keeps
    // its own text.
    doc.setText(QStringLiteral("fmClssHead"),
                income ? QStringLiteral("세입과목") : QStringLiteral("세출과목"));
    // Income lines show the budget item name, expenditure lines the account name.
    doc.bindField(kLineAccName, income ? QStringLiteral("budg_nm04") : QStringLiteral("acc_nm"));

    const QString apprLine = dm.getMyOfficeField(QStringLiteral("appr_line"));
    const QString year = dm.get_year();
    bool ok = false;
    const SqlStatement lines = dm.getAccNoSQL(clss, accNo);
    QSqlQuery q = dm.runQuery(lines.sql, lines.binds, &ok);
    if (!ok) {
        out.outcome = ResolutionBuild::Outcome::ReadFailed;
        out.message = dm.lastError();
        return out;
    }
    // Field names come from the record once, before the loop, so every row's map uses the same
    // keys and the unknown-field check sees every column even when no row comes back.
    const QSqlRecord record = q.record();
    QStringList fields;
    for (int i = 0; i < record.count(); ++i)
        fields << record.fieldName(i);
    qint64 total = 0;
    while (q.next()) {
        QVariantMap row;
        for (int i = 0; i < record.count(); ++i)
            row.insert(fields.at(i), q.value(i));
        // The printed total is the sum of every line's in_mon: lines of 10000 and 2345 give 12345,
        // which ResolutionTotalText then formats.
        total += NumStrToInt64(q.value(QStringLiteral("in_mon")).toString());
        doc.rows << row;
    }
    // Checked before the empty case, so a template naming a column the query lacks is reported
    // even for a document with no lines.
    const QStringList unknown = doc.unknownFields(fields);
    if (!unknown.isEmpty()) {
        out.outcome = ResolutionBuild::Outcome::BadTemplate;
        out.message =
            badTemplate(templatePath, QStringLiteral("알 수 없는 필드 [%1]이(가) 있습니다.")
                                          .arg(unknown.join(QStringLiteral("], ["))));
        return out;
    }
    if (doc.rows.isEmpty()) {
        out.outcome = ResolutionBuild::Outcome::NoLines;
        out.message =
            QStringLiteral("인쇄할 결의서 내역이 없습니다.\n다시 조회한 뒤 인쇄하십시오.");
        return out;
    }

    // The header objects take their values from the first line only; rows is known to be non-empty
    // here.
    const QVariantMap& first = doc.rows.first();
    auto field = [&](const char* name) {
        return first.value(QString::fromLatin1(name)).toString();
    };
    const QStringList boxes = ApprovalLineBoxes(apprLine);
    doc.setText(QStringLiteral("fmYear"), year + QStringLiteral("년도(일반) 회계"));
    doc.setText(QStringLiteral("fmAcc_no"), accNo);
    doc.setText(QStringLiteral("fmApprLine1"), boxes.at(0));
    doc.setText(QStringLiteral("fmApprLine2"), boxes.at(1));
    doc.setText(QStringLiteral("fmApprLine3"), boxes.at(2));
    doc.setText(QStringLiteral("fmAcc_cd"), field("gov_cd"));
    doc.setText(QStringLiteral("fmBudg_nm02"), field("budg_nm02"));
    doc.setText(QStringLiteral("fmBudg_nm03"), field("budg_nm03"));
    doc.setText(QStringLiteral("fmBudg_nm04"), field("budg_nm04"));
    doc.setText(QStringLiteral("fmAcc_nm"), field("acc_nm"));
    doc.setText(QStringLiteral("fmIn_date"), DigitsToDashedDate(field("in_date")));
    doc.setText(QStringLiteral("fmAppr_date"), DigitsToDashedDate(field("appr_date")));
    doc.setText(QStringLiteral("fmCash_date"), DigitsToDashedDate(field("cash_date")));
    doc.setText(QStringLiteral("fmIncm_date"), DigitsToDashedDate(field("incm_date")));
    doc.setText(QStringLiteral("fmTot_mon"), ResolutionTotalText(total));
    // The organisation name comes from the login, not from the query.
    doc.setText(QStringLiteral("fmCompany"), dm.login().gComp_nm);
    doc.setText(QStringLiteral("fmMemo"), field("remarks"));
    out.outcome = ResolutionBuild::Outcome::Ready;
    return out;
}
