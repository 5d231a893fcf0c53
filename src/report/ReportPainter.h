// Painting laid-out pages with QPainter: onto any paged device (a printer, a PDF file) or
// one page at a time onto an image for the preview.
#pragma once

#include "report/ReportLayout.h"

class QPainter;
class QPagedPaintDevice;
class QImage;

// The page layout of the report on the device: its sheet, no margins (the template's
// margins are already in the laid-out positions).
void SetReportPageLayout(QPagedPaintDevice* device, const ReportPageSetup& page);

// One page; the painter's device must have logicalDpi = pxPerMm * 25.4 so that point
// sizes come out right.
void PaintReportPage(QPainter& painter, const LaidPage& page, double pxPerMm);

// Pages first to last (from 1; 0 for both means every page) onto the device, whose page
// layout is set first. False with *error when the device cannot be painted on.
bool PaintReport(QPagedPaintDevice* device, const LaidReport& report, QString* error, int first = 0,
                 int last = 0);
// Every page into a PDF file, written whole or not at all (WriteFileWhole): false with *error
// saying why, an earlier file at `path` kept.
bool WriteReportPdf(const LaidReport& report, const QString& path, const QString& title,
                    QString* error);

// One page as an image at the given resolution (white sheet), for the preview.
QImage RenderReportPage(const LaidReport& report, int page, double dpi);
