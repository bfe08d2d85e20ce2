#pragma once

/** Easing curves: the value at elapsed time t of a movement that starts at b
    and changes by c over the duration d.

    Types 0-17: sine, quadratic, circular, back, elastic and bounce, each as
    in, out and in-out (in that order); any other type gives 0. The result is
    always finite: t is held inside [0, d], and a duration of 0 or less (or
    not a number) gives the end value b + c at once. */
float ease (float t, float b, float c, float d, int type);

namespace EaseType
{
enum : int
{
    sineIn = 0, sineOut, sineInOut,
    quadIn, quadOut, quadInOut,
    circIn, circOut, circInOut,
    backIn, backOut, backInOut,
    elasticIn, elasticOut, elasticInOut,
    bounceIn, bounceOut, bounceInOut,
    count
};
}
