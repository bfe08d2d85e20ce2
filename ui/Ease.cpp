#include "ui/Ease.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr double backOvershoot = 1.70158;
constexpr double backOvershootInOut = 2.5949094;

// All curves take the progress u = t / d in [0, 1] and return the fraction
// of the change reached, so b and c are applied once, at the end.
double sqrtNonNegative (double v) { return std::sqrt (std::max (0.0, v)); }

double bounceOut (double u)
{
    if (u < 1.0 / 2.75)
        return 7.5625 * u * u;
    if (u < 2.0 / 2.75)
    {
        u -= 1.5 / 2.75;
        return 7.5625 * u * u + 0.75;
    }
    if (u < 2.5 / 2.75)
    {
        u -= 2.25 / 2.75;
        return 7.5625 * u * u + 0.9375;
    }
    u -= 2.625 / 2.75;
    return 7.5625 * u * u + 0.984375;
}

double bounceIn (double u) { return 1.0 - bounceOut (1.0 - u); }

// The elastic curves swing with an amplitude of the whole change; with that
// amplitude the phase shift is always a quarter period.
double elasticIn (double u, double periodFraction)
{
    if (u <= 0.0) return 0.0;
    if (u >= 1.0) return 1.0;
    const double s = periodFraction / 4.0;
    u -= 1.0;
    return -(std::pow (2.0, 10.0 * u) * std::sin ((u - s) * (2.0 * pi) / periodFraction));
}

double elasticOut (double u, double periodFraction)
{
    if (u <= 0.0) return 0.0;
    if (u >= 1.0) return 1.0;
    const double s = periodFraction / 4.0;
    return std::pow (2.0, -10.0 * u) * std::sin ((u - s) * (2.0 * pi) / periodFraction) + 1.0;
}

double curve (double u, int type)
{
    switch (type)
    {
        case EaseType::sineIn:    return 1.0 - std::cos (u * (pi / 2.0));
        case EaseType::sineOut:   return std::sin (u * (pi / 2.0));
        case EaseType::sineInOut: return -0.5 * (std::cos (pi * u) - 1.0);

        case EaseType::quadIn:    return u * u;
        case EaseType::quadOut:   return -u * (u - 2.0);
        case EaseType::quadInOut:
        {
            double v = u * 2.0;
            if (v < 1.0) return 0.5 * v * v;
            v -= 1.0;
            return -0.5 * (v * (v - 2.0) - 1.0);
        }

        case EaseType::circIn:    return -(sqrtNonNegative (1.0 - u * u) - 1.0);
        case EaseType::circOut:   return sqrtNonNegative (1.0 - (u - 1.0) * (u - 1.0));
        case EaseType::circInOut:
        {
            double v = u * 2.0;
            if (v < 1.0) return -0.5 * (sqrtNonNegative (1.0 - v * v) - 1.0);
            v -= 2.0;
            return 0.5 * (sqrtNonNegative (1.0 - v * v) + 1.0);
        }

        case EaseType::backIn:
        {
            const double s = backOvershoot;
            return u * u * ((s + 1.0) * u - s);
        }
        case EaseType::backOut:
        {
            const double s = backOvershoot;
            const double v = u - 1.0;
            return v * v * ((s + 1.0) * v + s) + 1.0;
        }
        case EaseType::backInOut:
        {
            const double s = backOvershootInOut;
            double v = u * 2.0;
            if (v < 1.0) return 0.5 * (v * v * ((s + 1.0) * v - s));
            v -= 2.0;
            return 0.5 * (v * v * ((s + 1.0) * v + s) + 2.0);
        }

        case EaseType::elasticIn:  return elasticIn (u, 0.3);
        case EaseType::elasticOut: return elasticOut (u, 0.3);
        case EaseType::elasticInOut:
        {
            // The in-out curve is an in curve and an out curve of half the
            // duration each, with the longer period of 0.45 d.
            constexpr double period = 0.45;
            if (u <= 0.0) return 0.0;
            if (u >= 1.0) return 1.0;
            double v = u * 2.0;
            const double s = period / 4.0;
            if (v < 1.0)
            {
                v -= 1.0;
                return -0.5 * (std::pow (2.0, 10.0 * v) * std::sin ((v - s) * (2.0 * pi) / period));
            }
            v -= 1.0;
            return std::pow (2.0, -10.0 * v) * std::sin ((v - s) * (2.0 * pi) / period) * 0.5 + 1.0;
        }

        case EaseType::bounceIn:  return bounceIn (u);
        case EaseType::bounceOut: return bounceOut (u);
        case EaseType::bounceInOut:
            return u < 0.5 ? bounceIn (u * 2.0) * 0.5 : bounceOut (u * 2.0 - 1.0) * 0.5 + 0.5;

        default: return 0.0;
    }
}
} // namespace

float ease (float t, float b, float c, float d, int type)
{
    if (type < 0 || type >= EaseType::count)
        return 0.0f;

    if (! std::isfinite (b) || ! std::isfinite (c))
        return std::isfinite (b) ? b : 0.0f;

    if (! (d > 0.0f) || ! std::isfinite (d))
        return b + c;

    const double u = std::isfinite (t) ? std::clamp ((double) t / (double) d, 0.0, 1.0) : 1.0;
    const double value = (double) b + (double) c * curve (u, type);
    return std::isfinite (value) ? (float) value : b + c;
}
