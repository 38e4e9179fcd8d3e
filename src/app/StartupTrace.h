#pragma once

#include <QDateTime>
#include <QtGlobal>

#include <cstdio>

namespace velmora {

// With VELMORA_TRACE_STARTUP set, the moments of the start (the splash just after its first paint,
// the splash timer's tick, the main window shown) go to the console as milliseconds
// since the epoch ("startup splash-shown 1765...") for the start-up benchmark.
inline void TraceStartup(const char* moment) {
    static const bool tracing = qEnvironmentVariableIsSet("VELMORA_TRACE_STARTUP");
    if (tracing) {
        std::fprintf(stderr, "startup %s %lld\n", moment,
                     static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
    }
}

}  // namespace velmora
