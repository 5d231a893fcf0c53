// The ledgers over a range of header dates (계정별 원장, 거래처 원장, 총계정 원장): two date
// pickers that clear the result when they change, the row count and one net total [합계.
#pragma once

#include "ledgers/ReportScreen.h"

class QLineEdit;

class LedgerScreen : public ReportScreen
{
    Q_OBJECT
public:
    explicit LedgerScreen(TFDM* dm, QWidget* parent = nullptr);

    QDateEdit* dtDate1;
    QDateEdit* dtDate2;
    qint64 m_total = 0; // [합계] of the last search
    QLabel* m01;

public slots:
    void ledger_clear() { clearResult(); }

protected:
    void setDefaultCriteria() override;
    void clearTotals() override;
    bool runSearch() override;
    QStringList trailerLines() const override;
    // The statement of the range; the rows whose amounts make up the total are chosen by
    // countsInTotal.
    virtual SqlStatement statement(const QString& from, const QString& to) const = 0;
    virtual bool countsInTotal(int /*row*/) const { return true; }
    QString period() const;
};

// A ledger of one chosen key (a budget item, a partner): the key is only ever set through
// the picker, which searches at once; a date change forgets it.
class KeyedLedgerScreen : public LedgerScreen
{
    Q_OBJECT
public:
    struct Key
    {
        QString nameBox;     // objectName of the name box
        QString nameCaption; // its label
        QString keyLabel;    // objectName of the hidden key label
        QString missing;     // message when searching without a key
    };
    KeyedLedgerScreen(TFDM* dm, const Key& key, QWidget* parent = nullptr);

    QLineEdit* nameBox() const { return m_name; }
    QString key() const;

public slots:
    void SpeedButtonChldCdClick();

protected:
    // The picker's answer for the search text: fields each followed by "|", or empty.
    virtual QString pick(const QString& search) = 0;
    // Takes the answer's further tokens (past the key and the name).
    virtual void takeAnswer(const QString& /*answer*/) {}
    bool readyToSearch() override;
    void afterClear() override;
    void setDefaultCriteria() override;

private:
    Key m_key;
    QLineEdit* m_name;
    QLabel* m_keyLabel;
};
