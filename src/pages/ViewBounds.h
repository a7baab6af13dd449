#pragma once
// The fixed orthographic view: x spans -20..20 across the client width, y is
// scaled by the client's aspect ratio so one world unit is square in pixels.

struct ViewBounds {
    double left;
    double right;
    double bottom;
    double top;
};

// Computed in extended precision; a zero width gives non-finite bounds
// (floating-point exceptions are masked, so nothing traps).
ViewBounds ComputeViewBounds(int clientWidth, int clientHeight);
