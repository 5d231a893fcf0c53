/*
 * Checks on a budget transfer that use no widgets or database; every function returns an empty
 * string when it allows the transfer, and otherwise the message to show. entryRefusal checks the
 * entered fields in a fixed order and returns the first fault it finds. It then uses reachOf to
 * choose which authority the move needs. balanceRefusal judges only what the amount does to one
 * item's budget on a day.
 */
#include "entry/TransferRules.h"

#include "common/CommonUtil.h"

#include <QDate>

namespace TransferRules {

bool isDay(const QString& yyyymmdd)
{
    // The length is checked as well as the parse, so only exactly eight characters that form a
    // real calendar day count.
    return yyyymmdd.size() == 8 &&
           QDate::fromString(yyyymmdd, QStringLiteral("yyyyMMdd")).isValid();
}

QString dayText(const QString& yyyymmdd)
{
    // Any other length is returned as it is, so an empty date stays empty.
    if (yyyymmdd.size() != 8)
        return yyyymmdd;
    return yyyymmdd.left(4) + u'-' + yyyymmdd.mid(4, 2) + u'-' + yyyymmdd.mid(6, 2);
}

QString adminOnlyMessage()
{
    return QStringLiteral("예산 전용은 관리자만 입력, 수정, 삭제할 수 있습니다.");
}

Reach reachOf(const Item& from, const Item& to)
{
    // An empty 관 counts as between sections, so an item whose 관 is unknown can never be moved; an
    // empty 항 likewise falls to BetweenItems and needs the board.
    if (from.section != to.section || from.section.isEmpty())
        return Reach::BetweenSections;
    if (from.itemCd != to.itemCd || from.itemCd.isEmpty())
        return Reach::BetweenItems;
    return Reach::WithinItem;
}

QString reachName(Reach reach)
{
    switch (reach) {
    case Reach::WithinItem:
        return QStringLiteral("같은 항 안의 전용");
    case Reach::BetweenItems:
        return QStringLiteral("같은 관 안의 항 사이 전용");
    case Reach::BetweenSections:
        return QStringLiteral("관 사이의 전용");
    }
    // Reached only for a value outside the three named ones.
    return QString();
}

QString entryRefusal(const Transfer& t, const Item& from, const Item& to)
{
    if (!isDay(t.date))
        return QStringLiteral("전용일자를 바르게 입력하세요.");
    if (t.from.isEmpty())
        return QStringLiteral("예산을 줄일 목(전용 전)을 고르세요.");
    if (t.to.isEmpty())
        return QStringLiteral("예산을 늘릴 목(전용 후)을 고르세요.");
    if (t.from == t.to)
        return QStringLiteral("같은 목으로는 전용할 수 없습니다.");
    // Item lookups are checked only after both codes are present and different, so a missing
    // choice gets its own message first.
    if (!from.found || !to.found)
        return QStringLiteral("이 사업의 목이 아닙니다. 목을 다시 고르세요.");
    if (from.clss != QLatin1String("20") || to.clss != QLatin1String("20"))
        return QStringLiteral("예산 전용은 세출 목 사이에서만 할 수 있습니다.");
    if (t.amount <= 0)
        return QStringLiteral("전용액을 0원보다 크게 입력하세요.");
    if (t.reason.trimmed().isEmpty())
        return QStringLiteral("전용 사유를 입력하세요.");
    // The optional dates are checked only when given; which of them is required depends on the
    // reach, decided below.
    if (!t.approvalDate.isEmpty() && !isDay(t.approvalDate))
        return QStringLiteral("승인일을 바르게 입력하세요.");
    if (!t.boardDate.isEmpty() && !isDay(t.boardDate))
        return QStringLiteral("이사회 의결일을 바르게 입력하세요.");

    switch (reachOf(from, to)) {
    case Reach::BetweenSections:
        return QStringLiteral("관 사이의 전용은 할 수 없습니다 (%1 → %2). 관이 다른 과목으로 "
                              "예산을 옮기려면 추경예산을 편성하세요.")
            .arg(from.name, to.name);
    case Reach::BetweenItems:
        if (t.boardDate.isEmpty())
            return QStringLiteral("같은 관의 다른 항으로 전용하려면 이사회 의결이 있어야 합니다. "
                                  "이사회 의결일을 입력하세요.");
        // Both dates passed isDay, so they are eight digits each and comparing the texts compares
        // the days.
        if (t.boardDate > t.date)
            return QStringLiteral("이사회 의결일(%1)이 전용일자(%2)보다 늦습니다. 의결 뒤에 "
                                  "전용할 수 있습니다.")
                .arg(dayText(t.boardDate), dayText(t.date));
        break;
    case Reach::WithinItem:
        // The approver must hold more than blanks, and the approval date must have been given.
        if (t.approver.trimmed().isEmpty() || t.approvalDate.isEmpty())
            return QStringLiteral("같은 항 안의 전용은 기관장의 승인이 있어야 합니다. 승인한 "
                                  "기관장과 승인일을 입력하세요.");
        if (t.approvalDate > t.date)
            return QStringLiteral("승인일(%1)이 전용일자(%2)보다 늦습니다. 승인 뒤에 전용할 수 "
                                  "있습니다.")
                .arg(dayText(t.approvalDate), dayText(t.date));
        break;
    }
    return QString();
}

QString balanceRefusal(const QString& itemName, const QString& date, qint64 before, qint64 after,
                       qint64 spent, Change change)
{
    // A change that raises the budget, or leaves it unchanged, is never refused, even for an item
    // already overspent.
    if (after >= before)
        return QString();
    // A negative spent amount counts as 0, so the room below can never go above before.
    const qint64 floor = qMax<qint64>(spent, 0);
    QString text;
    if (after < 0)
        text = QStringLiteral("%1의 %2 현재 예산이 %3원이 되어 0원보다 적어집니다.")
                   .arg(itemName, dayText(date), FormatAmount(after));
    else if (after < spent)
        text = QStringLiteral("%1의 %2 현재 예산이 %3원이 되어 그날까지 지출한 %4원보다 "
                              "적어집니다.")
                   .arg(itemName, dayText(date), FormatAmount(after), FormatAmount(spent));
    else
        return QString();
    const QString room = FormatAmount(qMax<qint64>(0, before - floor));
    switch (change) {
    case Change::New:
        return text + QStringLiteral(" 줄일 수 있는 금액은 %1원까지입니다.").arg(room);
    case Change::Edit:
        return text + QStringLiteral(" 이 수정으로 더 줄일 수 있는 금액은 %1원까지입니다.").arg(room);
    case Change::Delete:
        // A delete offers no amount, since the amount it takes is the whole stored transfer.
        return text + QStringLiteral(" 이 전용을 삭제하려면 그날까지의 지출을 먼저 줄이세요.");
    }
    return text;
}

} // namespace TransferRules
