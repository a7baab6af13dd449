#pragma once
// The baseline that several machines all meet.

#include "FactWeighing.h"

#include <QJsonObject>
#include <string>

// The baseline that every document added so far meets, of what each offers
// and tells on every platform: the extensions all have (each profile's list
// on its own), the weakest value of each limit, the lowest versions,
// accelerated only where all are. What one of them cannot tell, or what only
// some platforms tell (GLX_MESA_query_renderer's answers), is left out: a
// baseline from desktops then holds on a runner without a display. It keeps
// that baseline alone, so its memory does not grow with the number of
// documents; none added yields a baseline that needs nothing.
class RunningBaseline {
  public:
    void Add(const FactsDocument& document);
    QJsonObject Json() const;

  private:
    std::optional<FactMap> facts_; // by path; nullopt before the first
};

// The RunningBaseline of the documents.
QJsonObject CommonBaseline(const std::vector<FactsDocument>& documents);

// A baseline as indented JSON text.
std::string BaselineJson(const QJsonObject& baseline);
