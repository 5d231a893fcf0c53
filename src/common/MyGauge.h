// The shared progress window of long loops (exports, imports).
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

class TFMyGauge : public QDialog
{
    Q_OBJECT
public:
    static TFMyGauge* instance();
    explicit TFMyGauge(QWidget* parent = nullptr);

    // Open with (0, total), advance with (pos, total), close with (0, 0).
    void show(int nPos, int nMax, const QString& sMsg);
    using QDialog::show;

    QLabel* LblName;
    QLabel* Numb1;
    QLabel* Numb2;
    QProgressBar* PBar1;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void paintNow();
};
