// The writes of an entry screen, each one unit of work: a line added (with the header when
// the document is new), a line updated, a line deleted (with the header when it was the
// document's last). Decisions that depend on what other workstations did are taken from
// the database inside the unit, never from what the screen last showed.
#pragma once

#include "data/NumberAllocator.h"
#include "data/SqlStatement.h"

#include <QList>
#include <QString>

class EntryDocument;
class TFDM;
class UnitOfWork;

// What a kind of document writes; the entry screens answer for their tables.
class EntryStatements
{
public:
    virtual ~EntryStatements() = default;
    virtual NumberSpec documentSpec(const QString& date) const = 0;
    virtual NumberSpec lineSpec(const QString& accNo) const = 0;
    virtual SqlStatement headerInsert(const QString& accNo, const QString& date) const = 0;
    virtual SqlStatement lineInsert(const QString& accNo, const QString& seq) const = 0;
    virtual SqlStatement lineUpdate(const QString& myId) const = 0;
    virtual SqlStatement lineDelete(const QVariant& myId) const = 0;
    // Rows that belong to one line and go before it (calculation details).
    virtual QList<SqlStatement> lineDependents(const QString& accNo, const QString& seq) const
    {
        Q_UNUSED(accNo);
        Q_UNUSED(seq);
        return {};
    }
    // Everything of the document once its last line is gone.
    virtual QList<SqlStatement> documentDelete(const QString& accNo) const = 0;
    virtual SqlStatement lockHeader(const QString& accNo) const = 0;
    virtual SqlStatement lineCount(const QString& accNo) const = 0;

    // Between the header and the first line of a new document (tests end a connection here).
    virtual void headerWritten(UnitOfWork&) {}
    // The line number read for a save into a stored document, before anything is written.
    virtual void lineNumberRead(const QString& accNo, const QString& seq)
    {
        Q_UNUSED(accNo);
        Q_UNUSED(seq);
    }
};

class DocumentWriter
{
public:
    enum class Outcome
    {
        Done,
        Failed,     // the server refused or could not be reached: error() says why
        Full,       // the document has no free line number left
        LineGone,   // the line was deleted elsewhere meanwhile
        HeaderGone  // the document was deleted elsewhere meanwhile
    };
    struct Result
    {
        Outcome outcome = Outcome::Failed;
        QString error;
        QString number;             // the document's number after the write
        QString seq;                // the line's number (added lines)
        bool numberMoved = false;   // another workstation had taken the proposed number
        bool documentDeleted = false;
        bool ok() const { return outcome == Outcome::Done; }
    };

    DocumentWriter(TFDM& dm, EntryStatements& statements) : m_dm(dm), m_st(statements) {}

    Result addLine(const EntryDocument& doc);
    Result updateLine(const EntryDocument& doc);
    Result deleteLine(const EntryDocument& doc, const QVariant& myId, const QString& seq);

    static QString fullMessage(const NumberSpec& lines);
    static QString lineGoneMessage();
    static QString headerGoneMessage();

private:
    Result failed(const QString& error) const;
    TFDM& m_dm;
    EntryStatements& m_st;
};
