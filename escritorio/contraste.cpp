/*
 * Reduces each colour to its luminance and divides the lighter by the darker, whichever comes
 * first.
 */
#include "contraste.h"

#include <QColor>

#include <algorithm>
#include <cmath>

namespace {

double Luminancia(const QColor& c)
{
    auto lineal = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lineal(c.redF()) + 0.7152 * lineal(c.greenF()) + 0.0722 * lineal(c.blueF());
}

}  // namespace

double Contraste(const QColor& a, const QColor& b)
{
    const double la = Luminancia(a), lb = Luminancia(b);
    // White and black give 1.05 / 0.05 = 21, equal colours 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
