// The program's manual selection form, reached by the parameter form.
#include "run/SelezioneManuale.h"

#include <utility>

namespace {
// Installed once at start-up by the program (src/app).
std::function<std::shared_ptr<SelezioneManuale>()> mfPredefinita;
}  // namespace

std::shared_ptr<SelezioneManuale> SelezioneManuale::Predefinita() {
    // Without an installed selection a manual run reports that the operation is not available.
    return mfPredefinita ? mfPredefinita() : nullptr;
}

std::function<std::shared_ptr<SelezioneManuale>()> SelezioneManuale::InstallaPredefinita(
    std::function<std::shared_ptr<SelezioneManuale>()> fabbrica) {
    return std::exchange(mfPredefinita, std::move(fabbrica));
}
