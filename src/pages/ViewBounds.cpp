/*
 * Holds x at -20 to 20 and derives y from the aspect ratio: 800 x 600 gives -15 to 15.
 */
#include "ViewBounds.h"

ViewBounds ComputeViewBounds(int clientWidth, int clientHeight) {
    const double left = -20.0;
    const long double bottom =
        static_cast<long double>(clientHeight) * left / static_cast<long double>(clientWidth);
    return {left, -left, static_cast<double>(bottom), static_cast<double>(-bottom)};
}
