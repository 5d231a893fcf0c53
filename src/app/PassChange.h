// The signed-in user's password change.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class TFDM;

class TFPassChan : public QDialog
{
    Q_OBJECT
public:
    explicit TFPassChan(TFDM* dm, QWidget* parent = nullptr);

    QLineEdit* p1; // current
    QLineEdit* p2; // new
    QLineEdit* p3; // repeated
    QPushButton* BitBtnSave;

public slots:
    void BitBtnSaveClick();

private:
    TFDM* m_dm;
};
