/*
 * Performs the three writes of an entry screen, each inside one UnitOfWork that is committed only
 * as its last step. addLine reads a line number outside the unit, then inside it either allocates
 * and inserts the header of a new document or locks the stored header, and finally allocates and
 * inserts the line. deleteLine locks the header, removes the line's dependents and the line, and
 * removes the whole document when no line is left. The table-specific SQL and numbering come from
 * the EntryStatements, and every outcome other than Done carries its message in Result.error.
 */
#include "entry/DocumentWriter.h"

#include "data/TFDM.h"
#include "data/UnitOfWork.h"
#include "entry/EntryDocument.h"

// Builds a Result with outcome Failed and the given text; callers that recognise a particular
// failure overwrite outcome, and sometimes error, afterwards.
DocumentWriter::Result DocumentWriter::failed(const QString& error) const
{
    Result r;
    r.outcome = Outcome::Failed;
    r.error = error;
    return r;
}

QString DocumentWriter::fullMessage(const NumberSpec& lines)
{
    // lines.last() is put into the text as the count of lines one document may hold.
    return QStringLiteral("한 전표에는 %1줄까지만 입력할 수 있습니다.\n새 전표로 입력하세요.")
        .arg(lines.last());
}

QString DocumentWriter::lineGoneMessage()
{
    // The screen keeps the typed values after this message and leaves edit mode, so saving again
    // adds them as a new line.
    return QStringLiteral("이 줄은 다른 곳에서 삭제되어 저장하지 못했습니다.\n"
                          "입력한 내용은 남아 있으니 새 줄로 저장할 수 있습니다.");
}

QString DocumentWriter::headerGoneMessage()
{
    return QStringLiteral("이 전표는 다른 곳에서 삭제되어 줄을 저장하지 못했습니다.\n"
                          "전표 목록에서 다시 확인하세요.");
}

DocumentWriter::Result DocumentWriter::addLine(const EntryDocument& doc)
{
    // A document not yet stored has no header row, so no line number is read beforehand; seq stays
    // empty and the header is written first inside the unit.
    const bool newHeader = !doc.isStored();
    QString accNo = doc.number();

    // The line number is read before anything is written: a full document is refused here.
    QString seq;
    if (!newHeader) {
        NumberAllocator numbers(m_dm);
        const NumberSpec numbering = m_st.lineSpec(accNo);
        const auto next = numbers.propose(numbering);
        if (!next) {
            Result r = failed(numbers.error());
            // Only exhaustion becomes Full, recognised by comparing the error text with
            // exhaustedMessage for this spec; any other refusal stays Failed with the allocator's
            // own text.
            if (numbers.error() == NumberAllocator::exhaustedMessage(numbering)) {
                r.outcome = Outcome::Full;
                r.error = fullMessage(numbering);
            }
            return r;
        }
        seq = *next;
        // Called after the number is read and before the unit opens.
        m_st.lineNumberRead(accNo, seq);
    }

    UnitOfWork work(m_dm);
    if (!work.isOpen())
        return failed(work.lastError());
    Result r;
    // This allocator is bound to the unit, so the inserts it drives are part of the same commit.
    NumberAllocator numbers(m_dm, &work);
    if (newHeader) {
        const NumberSpec numbering = m_st.documentSpec(doc.dateDigits());
        // The callback inserts the header under each number tried, starting from the number shown;
        // the number it ends on may differ when another workstation already holds the proposed
        // one.
        const NumberAllocator::Result header = numbers.allocate(
            numbering,
            [&](const QString& no) { return work.exec(m_st.headerInsert(no, doc.dateDigits())); },
            accNo);
        if (!header.ok) {
            Result f = failed(header.error);
            if (header.error == NumberAllocator::exhaustedMessage(numbering))
                f.outcome = Outcome::Full;
            return f;
        }
        // Set when the allocator reports a move or when the stored number differs from the one
        // shown, so the screen can say the document was saved under another number.
        r.numberMoved = header.moved || header.number != accNo;
        accNo = header.number;
        // Runs after the header insert and before any line is inserted.
        m_st.headerWritten(work);
    } else {
        // The header is locked until the line is in: a workstation deleting the document's
        // last line meanwhile waits, then counts this line too.
        bool ok = false;
        const QString found = work.lookup(m_st.lockHeader(accNo), &ok);
        if (!ok)
            return failed(work.lastError());
        // The lock found no header row: nothing has been inserted in this unit, so the outcome is
        // HeaderGone.
        if (found.isEmpty()) {
            Result gone = failed(headerGoneMessage());
            gone.outcome = Outcome::HeaderGone;
            return gone;
        }
    }
    // The line spec is read for the number just stored or locked; seq is the proposal, empty for a
    // new document.
    const NumberAllocator::Result line = numbers.allocate(
        m_st.lineSpec(accNo), [&](const QString& no) { return work.exec(m_st.lineInsert(accNo, no)); },
        seq);
    // Line-number exhaustion here is not mapped to Full; it returns as Failed.
    if (!line.ok)
        return failed(line.error);
    if (!work.commit())
        return failed(work.lastError());
    r.outcome = Outcome::Done;
    r.number = accNo;
    r.seq = line.number;
    return r;
}

DocumentWriter::Result DocumentWriter::updateLine(const EntryDocument& doc)
{
    UnitOfWork work(m_dm);
    if (!work.isOpen())
        return failed(work.lastError());
    int rows = 0;
    // rows receives the count of rows the update touched.
    if (!work.exec(m_st.lineUpdate(doc.editedLine()), &rows))
        return failed(work.lastError());
    // Zero rows means the edited line no longer exists.
    if (rows == 0) {
        Result gone = failed(lineGoneMessage());
        gone.outcome = Outcome::LineGone;
        return gone;
    }
    if (!work.commit())
        return failed(work.lastError());
    Result r;
    r.outcome = Outcome::Done;
    r.number = doc.number();
    return r;
}

DocumentWriter::Result DocumentWriter::deleteLine(const EntryDocument& doc, const QVariant& myId,
                                                  const QString& seq)
{
    const QString accNo = doc.number();
    UnitOfWork work(m_dm);
    if (!work.isOpen())
        return failed(work.lastError());
    // Locked first, as a save into the document locks it: whether this was the last line
    // is then decided on every line that was or will be committed.
    bool ok = false;
    // An empty answer leaves the lines to be deleted, but skips the last-line check further down.
    const QString header = work.lookup(m_st.lockHeader(accNo), &ok);
    if (!ok)
        return failed(work.lastError());
    // Dependent rows go before the line they belong to.
    for (const SqlStatement& st : m_st.lineDependents(accNo, seq))
        if (!work.exec(st))
            return failed(work.lastError());
    int rows = 0;
    if (!work.exec(m_st.lineDelete(myId), &rows))
        return failed(work.lastError());
    // No row deleted: another workstation removed the line first.
    if (rows == 0) {
        Result gone = failed(QStringLiteral("이 줄은 다른 곳에서 이미 삭제되었습니다."));
        gone.outcome = Outcome::LineGone;
        return gone;
    }
    Result r;
    if (!header.isEmpty()) {
        const QString left = work.lookup(m_st.lineCount(accNo), &ok);
        if (!ok)
            return failed(work.lastError());
        // An empty or non-numeric count also parses to 0 and is treated as no lines left.
        if (left.toLongLong() == 0) {
            for (const SqlStatement& st : m_st.documentDelete(accNo))
                if (!work.exec(st))
                    return failed(work.lastError());
            // The screen closes itself when it sees documentDeleted.
            r.documentDeleted = true;
        }
    }
    if (!work.commit())
        return failed(work.lastError());
    r.outcome = Outcome::Done;
    r.number = accNo;
    return r;
}
