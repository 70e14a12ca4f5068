/*
 * Runs find and replace in the focused text box on F, S, PageUp and PageDown. GestCercaSostituisci
 * filters the key and the control, EseguiRicerca prompts for the texts and picks direction and
 * scope, and TrovaESostituisci searches, selects and may replace. The search text, the replacement
 * and the compare mode are file-level state shared by every call.
 */
#include "company/TastiMaschera.h"
#include "frame/CaselleTesto.h"
#include "frame/CodiciTasto.h"
#include "frame/Riquadri.h"
#include "frame/modHTMLHelp.h"
#include "suite/db/UtilDbase.h"
#include "suite/ui/ProprietaControlli.h"

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

// These persist across calls: F and S offer them as the prompt's default, and PageUp or PageDown
// reuse them without asking.
QString msTestoCerca;
QString msTestoSostituisci;
// 1 means case-insensitive and any other value case-sensitive; it stays empty until
// GestCercaSostituisci first sets it to 1.
Variant mvModoConfronto;

namespace {

constexpr int kTastoF = 'F';
constexpr int kTastoS = 'S';

// Where the next search looks.
enum class Ambito {
    TuttoAvanti,     // the whole text from its start
    TuttoIndietro,   // the whole text from its end
    DopoSelezione,   // from the second character of the selection (or after the caret) on
    PrimaSelezione,  // the text before the selection (or the caret)
};

int Cerca(const QString& testo, int selInizio, Ambito ambito) {
    const int modo = UtilDbase::Intero(mvModoConfronto);
    const Qt::CaseSensitivity cs = modo == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    switch (ambito) {
        case Ambito::TuttoAvanti:
            return static_cast<int>(testo.indexOf(msTestoCerca, 0, cs));
        case Ambito::DopoSelezione:
            // Starting one past the selection start skips the occurrence now selected, so repeated
            // PageDown steps through them. With a match selected at 4, the search resumes at 5.
            return static_cast<int>(testo.indexOf(msTestoCerca, selInizio + 1, cs));
        case Ambito::TuttoIndietro:
            return UtilDbase::CercaIndietro(
                       {static_cast<int>(testo.size()), testo, msTestoCerca, modo}) -
                   1;
        case Ambito::PrimaSelezione: {
            // Only the text before the selection start is searched, so the selected occurrence
            // itself is never found again.
            const QString prima = testo.left(selInizio);
            return UtilDbase::CercaIndietro(
                       {static_cast<int>(prima.size()), prima, msTestoCerca, modo}) -
                   1;
        }
    }
    return -1;
}

// Selects the occurrence the search finds and, when asked, replaces it.
void TrovaESostituisci(QWidget* casella, Ambito ambito, bool sostituisci) {
    const int pos = Cerca(TestoControllo(casella), SelInizio(casella), ambito);
    if (pos < 0) {
        MsgBoxSistema(QStringLiteral("Testo non trovato"), PulsantiBox::Ok);
        return;
    }
    Seleziona(casella, pos, static_cast<int>(msTestoCerca.size()));
    if (sostituisci) {
        SostituisciSelezione(casella, msTestoSostituisci);
        // The new text is left selected so the following search starts from its place.
        Seleziona(casella, pos, static_cast<int>(msTestoSostituisci.size()));
    }
}

void EseguiRicerca(int piKeyCode, int piShift, QWidget* casella) {
    const bool maiusc = (piShift & kShiftMaiusc) != 0;
    if (piKeyCode == kTastoF || piKeyCode == kTastoS) {
        const QString risposta =
            InputBoxSistema(QStringLiteral("Stringa da cercare"), std::nullopt, msTestoCerca);
        if (risposta.isEmpty()) {
            return;
        }
        msTestoCerca = risposta;
    }
    if (msTestoCerca.isEmpty()) {
        return;
    }
    if (piKeyCode == kTastoS) {
        const QString risposta =
            InputBoxSistema(QStringLiteral("Sostituire con"), std::nullopt, msTestoSostituisci);
        if (risposta.isEmpty()) {
            return;
        }
        msTestoSostituisci = risposta;
    }
    // Replace on key S, or on PageUp/PageDown with Shift. Direction: PageDown goes forward, PageUp
    // backward, and F and S forward unless Shift is held.
    const bool sostituisci =
        piKeyCode == kTastoS || ((piKeyCode == kTastoPagSu || piKeyCode == kTastoPagGiu) && maiusc);
    // After a replacement, and for PageDown and PageUp, the search moves from the selection.
    const bool avanti = piKeyCode == kTastoPagGiu || (piKeyCode != kTastoPagSu && !maiusc);
    const Ambito vicino = avanti ? Ambito::DopoSelezione : Ambito::PrimaSelezione;
    // When the selection already is the search text (any case, whatever the compare mode), it is
    // replaced in place and the next occurrence is only selected. Each key press thus replaces one
    // occurrence and shows the next.
    if (sostituisci && SelLunghezza(casella) > 0 &&
        SelTesto(casella).compare(msTestoCerca, Qt::CaseInsensitive) == 0) {
        const int inizio = SelInizio(casella);
        SostituisciSelezione(casella, msTestoSostituisci);
        Seleziona(casella, inizio, static_cast<int>(msTestoSostituisci.size()));
        TrovaESostituisci(casella, vicino, false);
        return;
    }
    if (piKeyCode == kTastoF || piKeyCode == kTastoS) {
        TrovaESostituisci(casella, avanti ? Ambito::TuttoAvanti : Ambito::TuttoIndietro,
                          sostituisci);
    } else {
        TrovaESostituisci(casella, vicino, sostituisci);
    }
}

}  // namespace

int16_t GestCercaSostituisci(int& piKeyCode, int piShift, QWidget* frm) {
    // This key only sets the compare mode, with Shift giving case-sensitive 0. It is not in the
    // list below, so the call returns 0 and the key reaches the caller.
    if (piKeyCode == kTastoBarra) {
        mvModoConfronto = (piShift & kShiftMaiusc) ? 0 : 1;
    }
    if (mvModoConfronto.isEmpty()) {
        mvModoConfronto = 1;
    }
    QWidget* casella = frm ? frm->window()->focusWidget() : QApplication::focusWidget();
    // Any other control or key returns 0 and leaves piKeyCode for the caller.
    const bool testo = qobject_cast<QLineEdit*>(casella) || CasellaMultiLinea(casella);
    if (!testo || (piKeyCode != kTastoF && piKeyCode != kTastoS && piKeyCode != kTastoPagSu &&
                   piKeyCode != kTastoPagGiu)) {
        return 0;
    }
    try {
        EseguiRicerca(piKeyCode, piShift, casella);
    } catch (const std::exception&) {
        // Find and replace ignore their errors; the key is taken all the same.
    }
    piKeyCode = 0;
    return 1;
}
