#pragma once

#include <QIcon>
#include <QPixmap>

// The picture behind the child windows: an open ledger, drawn rather than shipped.
QPixmap ClientPicture(const QSize& size);
// The window icon of every screen.
QIcon AppIcon();
