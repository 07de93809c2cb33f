// The checked index of every tune array.
#include "tune/tune_state.h"

#include <cmath>

#include "console/program_end.h"
#include "tune/tune_errors.h"

namespace plectra {

int checkedIndex(float index, int upperBound) {
    // Indices round to the nearest whole number, halves to even, as the number rules do.
    const float rounded = std::nearbyint(index);
    if (!(rounded >= 0.0f && rounded <= static_cast<float>(upperBound))) {
        throw FatalError{errors::kSubscriptOutOfRange, locations::kTuneIndex};
    }
    return static_cast<int>(rounded);
}

}  // namespace plectra
