// Ctrl-C as a request to stop: while a StopSignal lives, SIGINT only sets a flag that the
// program looks at between the pieces of its work.
#pragma once

#include <signal.h>

#include "files/sound_output.h"

namespace plectra {

class StopSignal : public StopRequest {
  public:
    StopSignal();            // catches SIGINT
    ~StopSignal() override;  // gives SIGINT back its earlier handling
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    bool requested() override;

  private:
    struct sigaction saved_ {};
};

}  // namespace plectra
