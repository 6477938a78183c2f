// The program's start-up order as main() runs it, with the startup wizard's openings watched:
// `watch` runs where the wizard opens, and then the real wizard opens too, unless the suite
// stands in for it (Wizard::StandIn: the watch does what the suite needs of it).
#pragma once

#include "StartupFlow.h"

#include <functional>

class WatchedFlow : public StartupFlow {
public:
    enum class Wizard { Real, StandIn };

    WatchedFlow(cmdline::Request request, std::function<void()> watch, Wizard wizard = Wizard::Real)
        : StartupFlow(std::move(request), [watch = std::move(watch), wizard] {
              if (watch)
                  watch();
              if (wizard == Wizard::Real)
                  StartupFlow::openStartupWizard();
          }) {}
};
