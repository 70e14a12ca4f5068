/*
 * Handles the keys every form shares, in two stages. At key-down, GestTastiCtrl tries help first
 * and records the key. It then passes Ctrl keys to the menu host through TastoAlMenu, Ctrl+Alt
 * keys to GestCercaSostituisci, and Enter to TastoInvio, which moves the focus; a taken key is set
 * to 0 in piKeyCode. At key-press, TastoVirgola reads the key code and the flag that those calls
 * left in the file-level globals. It therefore relies on GestTastiCtrl having seen the same key
 * first.
 */
#include "company/TastiMaschera.h"

#include "company/ContestoAzienda.h"
#include "frame/CaselleTesto.h"
#include "frame/CodiciTasto.h"
#include "frame/FunVarie.h"
#include "frame/StatoFrame.h"
#include "frame/modHTMLHelp.h"
#include "suite/db/UtilDbase.h"
#include "suite/host/MenuClient.h"
#include "suite/ui/ProprietaControlli.h"
#include "suite/values/Errore.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QWidget>

int16_t miUltimoKeyCode = 0;
int16_t miUltimoShift = 0;
bool gbInvioMultiLinea = false;

namespace {

// Uses the focused widget of frm's window. It falls back to the application-wide focus when frm is
// null or its window has no focus widget.
QWidget* ControlloAttivo(QWidget* frm) {
    QWidget* w = frm ? frm->window()->focusWidget() : QApplication::focusWidget();
    return w ? w : QApplication::focusWidget();
}

// The key offered to the menu host; 1 when its reply takes it.
int16_t TastoAlMenu(const ContestoAzienda& az, int& piKeyCode, int piShift, QWidget* frm) {
    // A missing host is reported through SollevaErrore before any command is sent.
    if (!az.host) {
        SollevaErrore(ErrHostNonAttivo, QStringLiteral("TastiCtrl"));
    }
    // Ctrl+Shift is told apart from Ctrl by negating the code: with Ctrl+Shift, key 65 is sent as
    // -65.
    const int16_t parametro =
        static_cast<int16_t>(piShift == kShiftMaiusc + kShiftCtrl ? -piKeyCode : piKeyCode);
    const QString risposta =
        az.host->InviaComando(QStringLiteral("TastiCtrl"), QStringLiteral("Tutti"), parametro)
            .testo();
    if (UtilDbase::Intero(risposta) == 1) {
        piKeyCode = 0;
        return 1;
    }
    // For example, a reply "D 12 " types "12" into a focused "txt" control. The window is
    // reactivated and the key is taken even when no such control has the focus.
    if (risposta.startsWith(u'D', Qt::CaseInsensitive) ||
        risposta.startsWith(u'N', Qt::CaseInsensitive)) {
        const QString testo = risposta.mid(1).trimmed();
        QWidget* attivo = ControlloAttivo(frm);
        if (attivo &&
            attivo->objectName().compare(QStringLiteral("txt"), Qt::CaseInsensitive) == 0) {
            if (CasellaMultiLinea(attivo)) {
                SostituisciSelezione(attivo, testo);
            } else {
                ImpostaTestoControllo(attivo, testo);
            }
        }
        if (frm) {
            frm->window()->activateWindow();
        }
        piKeyCode = 0;
        return 1;
    }
    return 0;
}

// A grid, or the editor of one of its cells: both are the grid to the keys.
bool ParteDiGriglia(const QWidget* w) {
    // Walks up the parents as far as the window, so an editor inside an item view counts as the
    // grid.
    for (; w && !w->isWindow(); w = w->parentWidget()) {
        if (qobject_cast<const QAbstractItemView*>(w)) {
            return true;
        }
    }
    return false;
}

// Enter and Shift+Enter; 1 when the focus moved.
int16_t TastoInvio(int& piKeyCode, int piShift, QWidget* frm, bool pbInvioGriglia,
                   bool pbInvioMultiLinea) {
    QWidget* attivo = ControlloAttivo(frm);
    // Enter stays in a multi-line box unless the selection is as long as the whole text; with 5 of
    // 5 characters selected, Enter moves on. When it stays, the flag tells TastoVirgola to keep
    // the character.
    if (pbInvioMultiLinea && CasellaMultiLinea(attivo) &&
        SelLunghezza(attivo) != TestoControllo(attivo).size()) {
        gbInvioMultiLinea = true;
        return 0;
    }
    gbInvioMultiLinea = false;
    // Returning 0 leaves the key to the grid itself.
    if (ParteDiGriglia(attivo) && !pbInvioGriglia) {
        return 0;
    }
    try {
        // piShift carries Shift, which is what selects the previous field instead of the next one.
        SpostaFocus(1, piShift, frm);
    } catch (const std::exception&) {
        // A focus that cannot move: the key is taken all the same.
    }
    piKeyCode = 0;
    return 1;
}

}  // namespace

int16_t GestTastiCtrl(const ContestoAzienda& az, int& piKeyCode, int piShift, QWidget* frm,
                      bool pbInvioGriglia, bool pbInvioMultiLinea) {
    // Help comes first. A key it takes is neither recorded nor handled by any later step.
    if (GestisciTastoHelp(piKeyCode, piShift, frm, -1)) {
        return 1;
    }
    // The key is recorded before any handling. TastoVirgola, called for the same key at key-press,
    // uses it to tell whether it came from the keypad's decimal key.
    miUltimoKeyCode = static_cast<int16_t>(piKeyCode);
    miUltimoShift = static_cast<int16_t>(piShift);
    if (piShift == kShiftCtrl || piShift == kShiftCtrl + kShiftMaiusc) {
        if (TastoAlMenu(az, piKeyCode, piShift, frm) == 1) {
            return 1;
        }
    }
    if (piShift == kShiftCtrl + kShiftAlt || piShift == kShiftCtrl + kShiftAlt + kShiftMaiusc) {
        if (GestCercaSostituisci(piKeyCode, piShift, frm) == 1) {
            return 1;
        }
    }
    if (piKeyCode == kTastoInvio && (piShift == 0 || piShift == kShiftMaiusc)) {
        return TastoInvio(piKeyCode, piShift, frm, pbInvioGriglia, pbInvioMultiLinea);
    }
    return 0;
}

int16_t GestTastiToolbar(int&, int, QWidget*) {
    return 0;
}

int16_t TastoVirgola(const ContestoAzienda& az, int16_t piKeyAscii) {
    // "." becomes "," only when GestTastiCtrl saw the keypad decimal key with no shift state. A
    // "." from any other key is kept.
    if (piKeyAscii == u'.' &&
        az.gsTastierinoVirgola.compare(QStringLiteral("S"), Qt::CaseInsensitive) == 0 &&
        miUltimoKeyCode == kTastoDecimale && miUltimoShift == 0) {
        return u',';
    }
    if (piKeyAscii == kTastoEsc) {
        return 0;
    }
    // TastoInvio sets gbInvioMultiLinea for an Enter that stays in a multi-line box, which lets
    // that newline through.
    if (piKeyAscii == kTastoInvio && !gbInvioMultiLinea) {
        return 0;
    }
    return piKeyAscii;
}
