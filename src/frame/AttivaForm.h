#pragma once

#include "frame/Riquadri.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

// Opening the program's windows by name, for start-up and the host's commands.
//
// What a window opened this way offers by name (Qt properties and invokable methods):
//  - the texts "osKeySec", "osKeyLancia", "osKeySecLancia", "osParamLancia", "osParam",
//    written before it is loaded and again when it is brought back with a launcher's key;
//  - "oiLoadOk" (read-only): -1 when its load failed, 1 after a successful load;
//  - "Form_Load", its load handler, and "PassaA"; optionally "AttivatoDaAltri", called after
//    the launch data was handed to it again;
//  - its unload handler (close event) calls FineForm(the window, true) after a good load.

// Creates a window of the program, not yet loaded.
using CreaForm = std::function<QWidget*()>;

// Brings the window forward when it is loaded: shown again when hidden, back in the state it
// had before when minimised (a maximised one maximised again), then given the focus, which an
// open box keeps; the launch data is handed to it again when the launcher's key is not empty.
// Otherwise creates it with `crea`, writes its launch data (osParam from a fresh launch
// object), loads it and shows it, in the window state when pbConStato (gsStatoFinestra when it
// holds a number, else the launch object's osTipoForm). `pgForm` is the window's instance: it
// holds the window shown afterwards. True when the window was brought forward or shown. A
// failed load closes the program at once; a failed show is reported to the host and the window
// unloaded; any other error is reported to the host and the deferred close armed.
bool AttivaForm(QPointer<QWidget>& pgForm, const CreaForm& crea, const QString& psNome,
                bool pbConStato, const QString& psKeySec, const QString& psKeyLancia,
                const QString& psKeySecLancia, const QString& psParamLancia);

// Shows a message over the program's windows (the splash unloaded first), with the given
// buttons (OK when none), under the program's title; with pbChiudi the deferred close follows
// and the process ends with a non-zero status.
void MessaggioEChiudi(const QString& psMessaggio,
                      std::optional<PulsantiBox> pvPulsanti = std::nullopt, bool pbChiudi = false);
