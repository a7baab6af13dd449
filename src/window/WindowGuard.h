// Forced into every source of this room, which builds on base, facts, pages,
// probes, probes/context, probes/egl, probes/glx, window/gl, window/text.
// A header of any other room, found through a wrong include path, stops the
// build at once: each line names what one room declares.
#pragma once
#pragma GCC poison FactsDocument // fleet
#pragma GCC poison SummaryText DumpText // report
#pragma GCC poison CheckDisplay // display
#pragma GCC poison ParseCommandLine RunTalmiro // cli
