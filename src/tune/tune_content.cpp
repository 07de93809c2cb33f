// The tune file's fields of a tune as a value.
#include "tune/tune_content.h"

namespace plectra {

bool holdsNotes(const TuneContent& content) {
    return content.nextColumn > 1 || !content.codeText.empty();
}

}  // namespace plectra
