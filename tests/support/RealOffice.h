#pragma once
// The program's own office for a run's options, heeding the run's stop token: the
// ConversionEngine::openOffice of tests that put their engine together themselves.

#include "platform/engine/EngineFactory.h"

namespace varrowmere::test {

inline std::unique_ptr<Office> realOffice(const ConversionOptions& options,
                                          StopToken& stop) {
    return makeOffice(options, &stop);
}

} // namespace varrowmere::test
