/*
 * Shows one shared, non-modal progress window for long loops. instance() builds it on first use,
 * parented to the window active then, and builds a new one after that one is destroyed. Callers
 * drive it only through show(pos, max, msg): the first call opens it, later calls advance it, and
 * a call with pos equal to max hides it. Each call repaints at once.
 */
#include "common/MyGauge.h"

#include <QApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

TFMyGauge* TFMyGauge::instance()
{
    // QPointer turns null when the dialog is deleted with its parent, so the next call builds a
    // fresh dialog.
    static QPointer<TFMyGauge> gauge;
    if (!gauge)
        gauge = new TFMyGauge(QApplication::activeWindow());
    return gauge;
}

TFMyGauge::TFMyGauge(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FMyGauge"));
    setWindowTitle(QStringLiteral("진행중 .."));
    setModal(false);
    LblName = new QLabel(this);
    LblName->setObjectName(QStringLiteral("LblName"));
    Numb1 = new QLabel(QStringLiteral("0"), this);
    Numb1->setObjectName(QStringLiteral("Numb1"));
    Numb1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Numb2 = new QLabel(QStringLiteral("/ 0"), this);
    Numb2->setObjectName(QStringLiteral("Numb2"));
    PBar1 = new QProgressBar(this);
    PBar1->setObjectName(QStringLiteral("PBar1"));
    PBar1->setTextVisible(false);
    auto* grid = new QGridLayout(this);
    grid->addWidget(LblName, 0, 0, 1, 3);
    grid->addWidget(Numb1, 1, 1);
    grid->addWidget(Numb2, 1, 2);
    grid->addWidget(PBar1, 2, 0, 1, 3);
    setFixedSize(360, 110);
}

void TFMyGauge::show(int nPos, int nMax, const QString& sMsg)
{
    // The opening call sets the range back to nMax. Every other call leaves it one past nMax, so
    // no position below nMax fills the bar.
    PBar1->setMaximum(nMax + 1);
    if (nPos == nMax) {
        if (isVisible())
            hide();
        return;
    }
    if (!isVisible()) {
        if (QWidget* w = parentWidget())
            move(w->geometry().center() - rect().center());
        QDialog::show();
        Numb2->setText(QStringLiteral("/ ") + QString::number(nMax));
        PBar1->setMaximum(nMax);
        PBar1->setValue(0);
        paintNow();
        return;
    }
    if (nPos < nMax) {
        PBar1->setValue(nPos);
        Numb1->setText(QString::number(nPos));
        LblName->setText(sMsg);
    }
    paintNow();
}

void TFMyGauge::paintNow()
{
    // Paint only: a click or key taken now would run another screen's query over the rows
    // the long job is still reading.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFMyGauge::keyPressEvent(QKeyEvent* event)
{
    // Escape only hides the window and the caller's loop goes on. Its next advance call finds the
    // window hidden and opens it again from zero.
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QDialog::keyPressEvent(event);
}
