// The print preview: one page at a time with page navigation and zoom, 인쇄 through the
// system's print dialog and "PDF로 저장".
#pragma once

#include "report/ReportLayout.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

class TFReportPreview : public QDialog
{
    Q_OBJECT
public:
    TFReportPreview(const LaidReport& report, const QString& title, QWidget* parent = nullptr);

    int currentPage() const { return m_page; } // from 0
    double zoom() const;                       // 1.0 = real size on a 96 dpi screen
    const LaidReport& report() const { return m_report; }

public slots:
    void showPage(int page);
    void btnFirstClick() { showPage(0); }
    void btnPriorClick() { showPage(m_page - 1); }
    void btnNextClick() { showPage(m_page + 1); }
    void btnLastClick() { showPage(m_report.pageCount() - 1); }
    void btnPrintClick();
    void btnPdfClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void render();

    LaidReport m_report;
    QString m_title;
    int m_page = 0;
    QPushButton* m_first;
    QPushButton* m_prior;
    QPushButton* m_next;
    QPushButton* m_last;
    QLabel* m_pageLabel;
    QComboBox* m_zoom;
    QScrollArea* m_scroll;
    QLabel* m_view;
};

// How a laid-out report reaches the user; the default opens TFReportPreview modally. Tests
// replace it.
using ReportPreviewHook =
    std::function<void(const LaidReport& report, const QString& title, QWidget* parent)>;
ReportPreviewHook& reportPreviewHook();
void ShowReportPreview(const LaidReport& report, const QString& title, QWidget* parent);
