/*
 * Validates a form field's text with the shared field check, writes back any text the check
 * changed and hands on its message, then rejects a non-empty date earlier than the minimum date
 * gsDataMinima. Fields in error are marked by SegnaErrore as the mode says; fields that pass get
 * the requested background colour. The minimum-date step runs only when the first check did not
 * already fail.
 */
#include "frame/FunVarie.h"
#include "frame/ImpostazioniVideo.h"
#include "frame/Riquadri.h"
#include "frame/StatoFrame.h"
#include "suite/db/UtilDbase.h"
#include "suite/ui/ProprietaControlli.h"
#include "suite/values/Errore.h"

#include <QWidget>

namespace {

const QString kDataTroppoPiccolaTesto = QStringLiteral("Data troppo piccola");

void MostraMessaggio(const QString& testo) {
    try {
        MsgBoxSistema(testo, PulsantiBox::Ok);
    } catch (...) {
        // The check goes on without its message.
    }
}

// A field in error: its colour and the focus, as the mode asks.
void SegnaErrore(QWidget* ctl, int16_t piModo) {
    // A mode of 0 or below does neither: no colour and no focus change.
    if (piModo == 1 || piModo == 3) {
        ImpostaColoreSfondo(ctl, glColErrore);
    }
    if (piModo >= 2) {
        ctl->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace

int32_t ControllaCampo(QWidget* ctl, const Variant& pvTipo, int16_t piModo,
                       std::optional<int32_t> pvColore, QString* pvMessaggio, bool pbMessaggio) {
    if (!ctl) {
        return -2;
    }
    const int32_t colore = pvColore.value_or(glColFinestra);
    const QString prima = TestoControllo(ctl);
    QString testo = prima;
    QString messaggio;
    int32_t risultato = -2;
    try {
        // The check works on a copy and may change it; comparing with prima afterwards tells
        // whether the field must be rewritten.
        risultato = UtilDbase::VerificaCampo(testo, pvTipo, &messaggio);
    } catch (const std::exception&) {
        // A check that cannot be made does not pass the field.
        risultato = -2;
    }
    // Only a changed text is written back, so an untouched field is not set again.
    if (testo != prima) {
        ImpostaTestoControllo(ctl, testo);
    }
    if (!messaggio.isEmpty()) {
        if (pvMessaggio) {
            *pvMessaggio = messaggio;
        }
        if (pbMessaggio) {
            MostraMessaggio(messaggio);
        }
    }
    // These results return before the date comparison; the check's own message has already been
    // handed on.
    if (risultato == -2 || risultato == kDataTroppoPiccola) {
        SegnaErrore(ctl, piModo);
        return risultato;
    }
    if (!UtilDbase::Vuoto(testo) && !UtilDbase::Vuoto(gsDataMinima)) {
        const Variant data = UtilDbase::Funzione55(testo, true);
        const Variant minima = UtilDbase::Funzione55(gsDataMinima, true);
        // A text or minimum that does not read as a date gives Null and skips the comparison, so
        // the field passes.
        if (!data.isNull() && !minima.isNull() && data.data() < minima.data()) {
            if (pbMessaggio) {
                MostraMessaggio(kDataTroppoPiccolaTesto);
            }
            if (pvMessaggio) {
                *pvMessaggio = kDataTroppoPiccolaTesto;
            }
            SegnaErrore(ctl, piModo);
            return kDataTroppoPiccola;
        }
    }
    // Any result other than -2 and kDataTroppoPiccola counts as passing and gets the colour.
    ImpostaColoreSfondo(ctl, colore);
    return risultato;
}
