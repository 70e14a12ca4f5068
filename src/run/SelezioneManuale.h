#pragma once

#include <QString>
#include <functional>
#include <memory>

class scEvaPrev;

// The manual selection form as the parameter form hands a manual run to it: the form sets the
// secondary key and the engine (a new one with the parameter form's fields,
// scEvaPrev::CopiaCampi, which the selection keeps until the next manual start) and calls
// EvasioneManuale, which builds the groups of compatible quotes from the engine's filters, shows
// the selection form without blocking and returns at once; the selection form then starts the
// engine group by group itself. When nothing matches it says so and closes. There is one selection
// form at a time: a manual start while it is open starts it afresh on the new engine.
class SelezioneManuale {
public:
    virtual ~SelezioneManuale() = default;

    QString osKeySec;
    std::shared_ptr<scEvaPrev> ogEvaPre;

    virtual void EvasioneManuale() = 0;

    // The program's selection form, from the factory the program installed; null without one.
    static std::shared_ptr<SelezioneManuale> Predefinita();
    // Installs that factory; returns the one it replaces.
    static std::function<std::shared_ptr<SelezioneManuale>()> InstallaPredefinita(
        std::function<std::shared_ptr<SelezioneManuale>()> fabbrica);
};
