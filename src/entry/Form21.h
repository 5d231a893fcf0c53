// 결의서(수입,지출) 조회: lines of income or expense resolutions in a period; opens the
// resolution entry screen.
#pragma once

#include "entry/ListScreen.h"

class QRadioButton;

class TForm21 : public TListScreen
{
    Q_OBJECT
public:
    explicit TForm21(TFDM* dm, QWidget* parent = nullptr);
    ~TForm21() override;

    // "10" when 수입 is chosen, else "20".
    QString get_clss_cd() const;

protected:
    SqlStatement listStatement() const override;
    QString openEntry(const QString& accNo) override;
    QString excelTitle() const override;
    void dressForClass() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void classClicked();
    void storeClass() const;

    QRadioButton* rb_cd10;
    QRadioButton* rb_cd20;
};
