// Sign-in: id and password against the employee table, with a failure history that
// locks an id after its fourth recorded failure.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TFDM;

class TFIdLogIn : public QDialog
{
    Q_OBJECT
public:
    explicit TFIdLogIn(TFDM* dm, QWidget* parent = nullptr);

    // Runs the dialog modally; true once a user signed in.
    static bool run(TFDM* dm, const QString& orgName);

    bool gCheck = false;
    QLabel* lblCompany;
    QLineEdit* edtID;
    QLineEdit* edtPass;
    QPushButton* BitBtnOK;
    QPushButton* BitBtnCancel;

public slots:
    void BitBtnOKClick();
    void done(int result) override;

private:
    bool recordAttempt(const QString& org, const QString& id, bool success);
    // Ends the dialog without a signed-in user, saying why.
    void refuse(const QString& message);
    TFDM* m_dm;
};
