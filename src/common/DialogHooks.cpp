#include "common/DialogHooks.h"

#include "common/MyGauge.h"
#include "common/UiHooks.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QUrl>

namespace {

QWidget* dialogParent()
{
    return QApplication::activeWindow();
}

} // namespace

void InstallDialogHooks()
{
    UiHooks& h = uiHooks();
    h.info = [](const QString& text) {
        QMessageBox::information(dialogParent(), QStringLiteral("확인"), text);
    };
    h.askYesNo = [](const QString& text, bool warning) {
        QMessageBox box(warning ? QMessageBox::Warning : QMessageBox::Question,
                        QStringLiteral("확인"), text, QMessageBox::Yes | QMessageBox::No,
                        dialogParent());
        box.setDefaultButton(warning ? QMessageBox::No : QMessageBox::Yes);
        return box.exec() == QMessageBox::Yes;
    };
    h.error = [](const QString& text) {
        QMessageBox::critical(dialogParent(), QStringLiteral("오류"), text);
    };
    h.inputBox = [](const QString& caption, const QString& prompt, const QString& value, bool* ok) {
        return QInputDialog::getText(dialogParent(), caption, prompt, QLineEdit::Normal, value, ok);
    };
    h.openFileName = [](const QString& caption, const QString& dir, const QString& filter) {
        return QFileDialog::getOpenFileName(dialogParent(), caption, dir, filter);
    };
    h.saveFileName = [](const QString& caption, const QString& dir, const QString& filter) {
        return QFileDialog::getSaveFileName(dialogParent(), caption, dir, filter);
    };
    h.openDocument = [](const QString& path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    h.gauge = [](int pos, int max, const QString& msg) {
        TFMyGauge::instance()->show(pos, max, msg);
    };
    h.clipboard = [](const QString& text) { QGuiApplication::clipboard()->setText(text); };
}
