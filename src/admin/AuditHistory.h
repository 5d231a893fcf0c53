// The history of one document (header, lines, calculation details): when, who, what
// changed, old → new. Opened by the entry screens' "변경 이력" button. One line an entry;
// the chosen entry is shown whole below the list (and on hover).
#pragma once

#include "data/LoginScope.h"

#include <QDialog>

class QPlainTextEdit;
class QTableWidget;
class TFDM;

class TFAuditHistory : public QDialog
{
    Q_OBJECT
public:
    TFAuditHistory(TFDM* dm, const LoginScope& scope, const QString& headerTable,
                   const QString& accNo, QWidget* parent = nullptr);
    int rowCount() const;
    QSize sizeHint() const override { return {960, 520}; }

private:
    void showDetail(int row);

    QTableWidget* DBGrid1;
    QPlainTextEdit* memoDetail;
    QList<QStringList> m_details; // per entry: its changed items
};
