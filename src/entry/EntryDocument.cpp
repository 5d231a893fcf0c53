/*
 * Keeps the state behind an entry screen's mode: startNew and open reset the edited line,
 * headerStored marks the header written without touching the line, and mode() lets an edited line
 * take priority over the stored flag.
 */
#include "entry/EntryDocument.h"

void EntryDocument::startNew(const QString& number)
{
    m_number = number;
    m_stored = false;
    m_opened = false;
    m_closed = false;
    m_editedLine.clear();
}

void EntryDocument::open(const QString& number)
{
    m_number = number;
    m_stored = true;
    m_opened = true;
    m_editedLine.clear();
}

void EntryDocument::headerStored(const QString& number)
{
    m_number = number;
    m_stored = true;
}

EntryDocument::Mode EntryDocument::mode() const
{
    if (!m_editedLine.isEmpty())
        return Mode::EditingLine;
    return m_stored ? Mode::AddingToStored : Mode::New;
}

void EntryDocument::setItem(const QString& item, const QString& account)
{
    m_item = item;
    m_account = account;
}
