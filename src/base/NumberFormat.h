#pragma once
// Number formats of the information pages.

#include <string>
#include <vector>

// Plain decimal, a leading minus for negatives, no grouping.
std::string FormatInteger(long long value);

// General format with 15 significant digits: trailing zeros dropped, fixed
// point while 1E-4 <= |value| < 1E15, else scientific ("1E-5", "1,5E20").
// The decimal separator is the one of LC_NUMERIC. NaN and the infinities show
// as "NAN", "INF" and "-INF".
std::string FormatFloat(long double value);

// The values with exactly five blanks between neighbours.
std::string JoinValues(const std::vector<std::string>& values);
