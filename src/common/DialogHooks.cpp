#include "common/DialogHooks.h"

#include "common/MyGauge.h"
#include "common/UiHooks.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPointer>
#include <QStatusBar>
#include <QStyle>
#include <QUrl>

namespace {

QWidget* dialogParent()
{
    return QApplication::activeWindow();
}

// Icons and types from the name alone. The usual provider opens a file to guess its type
// from its first bytes, and closing that descriptor would drop every lock this process
// holds on it: listing the folder of the open SQLite database (its -wal and -shm too)
// would let another program take the database for unused.
class NameOnlyIconProvider : public QAbstractFileIconProvider
{
public:
    QIcon icon(IconType type) const override
    {
        QStyle* style = QApplication::style();
        switch (type) {
        case Computer:
            return style->standardIcon(QStyle::SP_ComputerIcon);
        case Desktop:
            return style->standardIcon(QStyle::SP_DesktopIcon);
        case Trashcan:
            return style->standardIcon(QStyle::SP_TrashIcon);
        case Network:
            return style->standardIcon(QStyle::SP_DriveNetIcon);
        case Drive:
            return style->standardIcon(QStyle::SP_DriveHDIcon);
        case Folder:
            return style->standardIcon(QStyle::SP_DirIcon);
        case File:
            break;
        }
        return style->standardIcon(QStyle::SP_FileIcon);
    }
    QIcon icon(const QFileInfo& info) const override
    {
        if (info.isRoot())
            return icon(Drive);
        return icon(info.isDir() ? Folder : File);
    }
    QString type(const QFileInfo& info) const override
    {
        if (info.isRoot())
            return QStringLiteral("드라이브");
        if (info.isDir())
            return QStringLiteral("폴더");
        const QMimeType mime = m_mime.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
        return mime.isDefault() || mime.comment().isEmpty() ? QStringLiteral("파일")
                                                            : mime.comment();
    }

private:
    QMimeDatabase m_mime;
};

NameOnlyIconProvider& iconProvider()
{
    static NameOnlyIconProvider provider;
    return provider;
}

// Qt's own dialog (a desktop's dialog runs in this process and reads the files it lists)
// with the provider above. `dir` may name a file: the dialog opens on its folder with the
// name filled in, as the static functions do.
QString askFileName(QFileDialog::AcceptMode mode, const QString& caption, const QString& dir,
                    const QString& filter)
{
    QFileDialog dialog(dialogParent(), caption, QString(), filter);
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontUseCustomDirectoryIcons);
    dialog.setIconProvider(&iconProvider());
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    const QFileInfo start(dir);
    if (!dir.isEmpty() && !start.isDir()) {
        dialog.setDirectory(start.absolutePath());
        dialog.selectFile(start.fileName());
    } else if (!dir.isEmpty()) {
        dialog.setDirectory(start.absoluteFilePath());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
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
        return askFileName(QFileDialog::AcceptOpen, caption, dir, filter);
    };
    h.saveFileName = [](const QString& caption, const QString& dir, const QString& filter) {
        return askFileName(QFileDialog::AcceptSave, caption, dir, filter);
    };
    h.openDocument = [](const QString& path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    h.gauge = [](int pos, int max, const QString& msg) {
        TFMyGauge::instance()->show(pos, max, msg);
    };
    h.clipboard = [](const QString& text) { QGuiApplication::clipboard()->setText(text); };
    h.waiting = [](const QString& text) {
        // The wait blocks the event loop: the cursor and the text are painted at once.
        static QPointer<QStatusBar> bar;
        static bool busy = false;
        if (text.isEmpty()) {
            if (busy)
                QApplication::restoreOverrideCursor();
            busy = false;
            if (bar)
                bar->clearMessage();
            bar = nullptr;
            return;
        }
        if (!busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        busy = true;
        QWidget* window = QApplication::activeWindow();
        bar = window ? window->findChild<QStatusBar*>() : nullptr;
        if (!bar)
            if (auto* main = qobject_cast<QMainWindow*>(window))
                bar = main->statusBar();
        if (bar) {
            bar->showMessage(text);
            bar->repaint();
        }
    };
}
