/*
 * Paints the program's pictures in code onto transparent pixmaps: a backdrop at the requested size
 * and a fixed 64-pixel icon. The backdrop's shapes are placed by fractions of the width and
 * height, so its layout holds at any size; pen widths, corner radii and the coin step stay in
 * pixels.
 */
#include "app/ClientPicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

QPixmap ClientPicture(const QSize& size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(QPointF(0, 0), QSizeF(size));

    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0, QColor(214, 226, 248));
    sky.setColorAt(1, QColor(246, 243, 230));
    QPainterPath frame;
    frame.addRoundedRect(r.adjusted(2, 2, -2, -2), 18, 18);
    p.fillPath(frame, sky);

    // an open ledger book
    const qreal w = r.width(), h = r.height();
    // Each page spans 35% of the width, the two leaving a small gap around the middle; at 630 wide
    // the left page runs from about x 88 to 309.
    const QRectF left(w * 0.14, h * 0.22, w * 0.35, h * 0.58);
    const QRectF right(w * 0.51, h * 0.22, w * 0.35, h * 0.58);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(112, 96, 60, 60));
    // A translucent shadow under both pages, offset 6 right and 8 down, drawn first so the pages
    // cover all of it but its edge.
    p.drawRoundedRect(left.united(right).translated(6, 8), 8, 8);
    for (const QRectF& page : {left, right}) {
        p.setBrush(QColor(255, 254, 248));
        p.setPen(QPen(QColor(150, 140, 110), 1.5));
        p.drawRoundedRect(page, 6, 6);
        p.setPen(QPen(QColor(196, 206, 226), 1));
        // Eleven ruled lines split each page into twelve equal bands, inset 14 pixels from either
        // side.
        for (int i = 1; i < 12; ++i) {
            const qreal y = page.top() + page.height() * i / 12.0;
            p.drawLine(QPointF(page.left() + 14, y), QPointF(page.right() - 14, y));
        }
        p.setPen(QPen(QColor(214, 120, 120), 1));
        // A red margin rule at 70% of the page width, stopping 10 pixels short of top and bottom.
        p.drawLine(QPointF(page.right() - page.width() * 0.3, page.top() + 10),
                   QPointF(page.right() - page.width() * 0.3, page.bottom() - 10));
    }
    p.setPen(QPen(QColor(120, 110, 80), 3));
    p.drawLine(QPointF(w * 0.50, h * 0.22), QPointF(w * 0.50, h * 0.80));

    // stacked coins
    for (int i = 0; i < 5; ++i) {
        // Each coin sits 9 pixels above the one before, so five coins rise 36 pixels, the later
        // drawn over the earlier.
        const QRectF coin(w * 0.76, h * 0.70 - i * 9, w * 0.12, h * 0.07);
        p.setBrush(QColor(222, 178, 62));
        p.setPen(QPen(QColor(160, 120, 30), 1.5));
        p.drawEllipse(coin);
    }
    p.setPen(QPen(QColor(128, 128, 0), 2));
    QFont font = p.font();
    // The label's height is 9% of the picture's; at 377 high that is 33 pixels.
    font.setPixelSize(int(h * 0.09));
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(left.left(), left.top() + 12, left.width(), h * 0.14), Qt::AlignCenter,
               QStringLiteral("관 · 항 · 목"));
    return pixmap;
}

QIcon AppIcon()
{
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 80, 40), 2));
    p.setBrush(QColor(128, 128, 0));
    p.drawRoundedRect(QRectF(6, 8, 52, 48), 6, 6);
    p.setBrush(QColor(255, 254, 248));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(12, 14, 19, 36));
    p.drawRect(QRectF(33, 14, 19, 36));
    p.setPen(QPen(QColor(160, 170, 200), 1.5));
    // Rules at y 20, 26, 32, 38 and 44: five on each page of the icon.
    for (int y = 20; y < 48; y += 6) {
        p.drawLine(QPointF(14, y), QPointF(29, y));
        p.drawLine(QPointF(35, y), QPointF(50, y));
    }
    return QIcon(pixmap);
}
