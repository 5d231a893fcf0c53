// Business names (사업명): the organisation's businesses, every one in use or not.
#pragma once

#include "codes/CodeListScreen.h"
#include "codes/sql/BusiCodeSql.h"

class QComboBox;
class QLineEdit;

class TFBusi_code : public CodeListScreen
{
    Q_OBJECT
public:
    explicit TFBusi_code(TFDM* dm = FDM(), QWidget* parent = nullptr);

    // The code a new business gets: "10" for the first, then the greatest plus one
    // (compared as numbers); empty when the three digits are used up.
    QString nextBusiCode() const;

public slots:
    void edtSortExit();

protected:
    SqlStatement listStatement() const override;
    void clearEditors() override;
    void newModeKeepingInput() override;
    bool validateInput() override;
    void loadRow() override;
    void saveNew() override;
    void saveEdit() override;
    bool deleteCurrentRow() override;

private:
    LoginScope scope() const;
    QString nextSortNo() const;
    busisql::Business editedBusiness() const;

    QLineEdit* edtCode;
    QLineEdit* edtName;
    QLineEdit* edtSort;
    QLineEdit* edtDesc;
    QComboBox* cb_use_yn;
};
