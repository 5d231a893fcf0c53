// The history of one document (header, lines, calculation details): when, who, what
// changed, old → new. Opened by the entry screens' "변경 이력" button.
#pragma once

#include "data/LoginScope.h"

#include <QDialog>

class QTableWidget;
class TFDM;

class TFAuditHistory : public QDialog
{
    Q_OBJECT
public:
    TFAuditHistory(TFDM* dm, const LoginScope& scope, const QString& headerTable,
                   const QString& accNo, QWidget* parent = nullptr);
    int rowCount() const;
    QSize sizeHint() const override { return {900, 420}; }

private:
    QTableWidget* DBGrid1;
};
