#pragma once

#include <QPixmap>

// The picture behind the child windows: an open ledger, drawn rather than shipped.
QPixmap ClientPicture(const QSize& size);
