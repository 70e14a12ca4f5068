// The program's manual selection form, reached by the parameter form.
#include "run/SelezioneManuale.h"

std::shared_ptr<SelezioneManuale> SelezioneManuale::Predefinita() {
    // The manual selection plugs its form in here when it lands; until then a manual run
    // reports that the operation is not available.
    return nullptr;
}
