#pragma once

class QColor;

// The contrast ratio of two colours as WCAG 2 defines it, from 1 (none) to 21 (black on white),
// by their relative luminance on sRGB's own curve.
double Contraste(const QColor& a, const QColor& b);
