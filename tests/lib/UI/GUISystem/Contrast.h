#pragma once

// How well writing reads on its ground, as the contrast ratio of two colours (1 to 21).
#include <QRgb>

class QImage;

double contrastRatio(QRgb a, QRgb b);
// The contrast of the pixel that stands out most from the picture's own colour (the most frequent
// one): how well the writing on a key or a cell reads.
double writingContrast(const QImage& picture);
