// Forced into every source of the core library: the units there must need no
// GL, EGL, X, Wayland or window. Including such a header (Qt Gui, Widgets and
// OpenGL headers define their export macros first), or naming the main
// window, stops the build at once.
#pragma once
#pragma GCC poison Q_GUI_EXPORT Q_WIDGETS_EXPORT Q_OPENGL_EXPORT
#pragma GCC poison GLenum GLuint GLint EGLDisplay xcb_connection_t XOpenDisplay wl_display
#pragma GCC poison MainWindow GLChildWindow
