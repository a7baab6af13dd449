#pragma once

// Viewport, projection and camera of a frame for a client of the given size
// in device pixels: world x from -20 to 20 across the width, y scaled by the
// aspect ratio, eye at z = 30 looking at the origin.
void SetUpView(int clientWidth, int clientHeight);
