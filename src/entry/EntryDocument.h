// The document an entry screen edits: its number, header and the line being edited. The
// widgets show it and every action asks it, so what is on screen and what is written are
// always the same document.
#pragma once

#include <QDate>
#include <QString>

class EntryDocument
{
public:
    enum class Mode
    {
        New,            // nothing stored yet: the first save writes the header
        AddingToStored, // the header is stored; a save adds a line to it
        EditingLine     // a stored line is open; a save updates it
    };

    // A document not stored yet, under the number proposed for it.
    void startNew(const QString& number);
    // A stored document opened from a list: its date and item are fixed.
    void open(const QString& number);
    // The header was written under `number` (perhaps another than the one proposed).
    void headerStored(const QString& number);

    QString number() const { return m_number; }
    bool isStored() const { return m_stored; }
    bool isOpenedFromList() const { return m_opened; }
    Mode mode() const;

    // The item (budget 목) and, for expense resolutions, the account of the header.
    QString item() const { return m_item; }
    QString account() const { return m_account; }
    void setItem(const QString& item, const QString& account = QString());
    QDate date() const { return m_date; }
    void setDate(const QDate& date) { m_date = date; }
    QString dateDigits() const { return m_date.toString(QStringLiteral("yyyyMMdd")); }

    // The stored line open for editing (its my_id); empty while adding.
    QString editedLine() const { return m_editedLine; }
    void editLine(const QString& myId) { m_editedLine = myId; }
    void stopEditing() { m_editedLine.clear(); }

    // Read-only for its month is closed, or for the user may not write.
    bool isClosed() const { return m_closed; }
    void setClosed(bool closed) { m_closed = closed; }
    bool isViewOnly() const { return m_viewOnly; }
    void setViewOnly(bool viewOnly) { m_viewOnly = viewOnly; }
    bool isWritable() const { return !m_closed && !m_viewOnly; }

private:
    QString m_number;
    QString m_item;
    QString m_account;
    QDate m_date;
    QString m_editedLine;
    bool m_stored = false;
    bool m_opened = false;
    bool m_closed = false;
    bool m_viewOnly = false;
};
