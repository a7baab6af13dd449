/*
 * Rounds to the nearest whole pixel: 13 at 1.5 gives 20.
 */
#include "FontScale.h"

#include <QtGlobal>

int ScaledFontSize(int size, double devicePixelRatio) {
    return qRound(size * devicePixelRatio);
}
