#pragma once

#include "suite/values/Data.h"
#include "suite/values/Variant.h"

#include <QString>
#include <cstdint>
#include <optional>

class QWidget;
struct ContestoAzienda;

// The same start and look for every form: a form's load calls CaricaMaschera first and
// FineCaricaMaschera last; its text fields call ColoraCampiMaschera when they get the focus
// and RipristinaColoreCampo when they lose it (the form framework does both for the "txt"
// fields of a form whose own handlers do not, see GestoreMaschera.h).
//
// What a form offers, by name (Qt properties): "osParam" (the launch parameter text) and
// "oiAbilRW" (1 the user may change data, 0 read-only) for the read-only check, and what the
// resolution scaling reads (frame/RisVid.h). The toolbar selectors of the suite are left out:
// the program's forms carry no toolbars.

// First call of a form's load:
//  1. with glColForm not 0, the form and each control in the button-face colour whose name
//     followed by "," does not occur in psEscluse (any case) take glColForm (errors ignored);
//  2. unless pbNoSplash, the splash window shows "Caricamento maschera" and the form's
//     caption (errors ignored);
//  3. labels show "&" as it is; 4. the caption gets " - " and the company description;
//  5. key preview: the form framework takes the form's keys and field events
//     (GestoreMaschera);
//  6. with pbLeggiRO, "oiAbilRW" becomes 0 when field "RO" of "osParam" is "/RO" (any case),
//     else 1 (a form without "osParam" raises 438);
//  7. with pbFattore, the form's resolution factor is chosen (errors ignored).
void CaricaMaschera(const ContestoAzienda& az, QWidget* frm, bool pbLeggiRO, bool pbNoSplash,
                    bool pbFattore, const QString& psEscluse = QString());
// The same in the program's context (AziendaPrg), for forms not handed one yet.
void CaricaMaschera(QWidget* frm, bool pbLeggiRO, bool pbNoSplash, bool pbFattore,
                    const QString& psEscluse = QString());

// Last call of a form's load: the window state of gsStatoFinestra ("2" maximised; empty keeps
// the design's), the splash window closed unless pbTieniSplash, and with pbAdatta the form
// scaled to the screen with the exceptions pvEccezioni (errors ignored).
void FineCaricaMaschera(QWidget* frm, bool pbTieniSplash, bool pbAdatta,
                        const std::optional<Variant::Array>& pvEccezioni = std::nullopt);

// Whether a launch parameter text opens the program read-only: its field "RO" is "/RO" (any
// case). The form load and the run use this one rule.
bool LancioSolaLettura(const QString& psParam);

// psTitolo & " - " & az.gsDescAzie.
QString TitoloMaschera(const ContestoAzienda& az, const QString& psTitolo);

// A text field gets the focus: the other "txt" controls of its window still in the focus
// colour go back to the no-focus colour (only when the two colours differ); the field takes
// the focus colour unless it shows the error colour (pbForza: even then).
void ColoraCampiMaschera(QWidget* ctl, bool pbForza = false);

// A text field loses the focus: the no-focus colour, unless it shows the error colour
// (pbForza: even then).
void RipristinaColoreCampo(QWidget* ctl, bool pbForza = false);

// Places a date in the warehouse's fiscal year (host parameters "Mag.AnnoCorr",
// "Mag.DataInizio", "Mag.DataFine", read at each call): 0 inside it (piAnno the year,
// psMessaggio emptied), 0 up to one calendar year before it or after it (piAnno the year
// before or after, psMessaggio unchanged), 4 earlier and 5 later than that (piAnno 0 and the
// reason in psMessaggio), 3 when the parameters cannot be read (piAnno 0). Never raises.
int16_t ControllaDataStampa(const ContestoAzienda& az, const Data& ptData, int16_t& piAnno,
                            QString& psMessaggio);
