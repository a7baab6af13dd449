// Forced into every source of this room, which builds on base.
// A header of any other room, found through a wrong include path, stops the
// build at once: each line names what one room declares.
#pragma once
// No GL and no Qt GUI: a Qt Gui, Widgets or OpenGL header, or a GL or EGL
// one, is an error here.
#pragma GCC poison Q_GUI_EXPORT Q_WIDGETS_EXPORT Q_OPENGL_EXPORT
#pragma GCC poison GLenum GLuint GLint EGLDisplay
#pragma GCC poison GLFacts // facts
#pragma GCC poison PageRow // pages
#pragma GCC poison FactsDocument // fleet
#pragma GCC poison SummaryText DumpText // report
#pragma GCC poison ProbeChannel // probes
#pragma GCC poison AssembleFacts // probes/context
#pragma GCC poison GlxConnection // probes/glx
#pragma GCC poison ProbeHeadlessFacts // probes/egl
#pragma GCC poison BuildFontLists // window/text
#pragma GCC poison SetUpView CreateRenderingContext // window/gl
#pragma GCC poison MainWindow GLChildWindow // window
#pragma GCC poison ParseCommandLine RunTalmiro // cli
