// Forced into every source of this room, which builds on base, facts, pages,
// probes, probes/context, probes/egl, probes/glx.
// A header of any other room, found through a wrong include path, stops the
// build at once: each line names what one room declares.
#pragma once
// No widgets: a Qt Widgets header is an error here.
#pragma GCC poison Q_WIDGETS_EXPORT
#pragma GCC poison FactsDocument // fleet
#pragma GCC poison SummaryText DumpText // report
#pragma GCC poison CheckDisplay // display
#pragma GCC poison BuildFontLists // window/text
#pragma GCC poison MainWindow GLChildWindow // window
#pragma GCC poison ParseCommandLine RunTalmiro // cli
