// The tool's own copy of Xerces-C (text conversion, check), apart from the plug-in's: started when a
// command first needs it, so that show and json leave its start-up to the search beside the load, off
// the load's path.
#pragma once

#include <stdexcept>

namespace kpreset {

/// Xerces-C refused to start (almost always out of memory).
class XercesUnavailable : public std::runtime_error {
 public:
  XercesUnavailable() : std::runtime_error("the XML library cannot start") {}
};

/// Starts the tool's Xerces-C unless it runs, from any thread; every use of it goes through this first.
/// Throws XercesUnavailable.
void NeedXerces();

/// The run's hold on Xerces-C: its end stops what NeedXerces started. One, on the main thread, made
/// before and ended after everything that may use Xerces-C, so that no Xerces object outlives it.
class XercesSession {
 public:
  XercesSession() = default;
  ~XercesSession();
  XercesSession(const XercesSession&) = delete;
  XercesSession& operator=(const XercesSession&) = delete;
};

}  // namespace kpreset
