#pragma once

#include <QImage>

// Draws the program's splash picture.
QImage drawSplashPicture(const QSize &size);
