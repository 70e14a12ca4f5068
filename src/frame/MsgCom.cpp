/*
 * Front end of the program's message box. The positional overload packs its arguments and the
 * struct overload runs the box. It refuses a second box while one is on screen or a call is under
 * way, masks passwords in the label and plays the sound if asked. The box itself comes from
 * RiquadriAttivi(). TestoErrore builds the error text that MsgErrfrm shows with a single OK
 * button.
 */
#include "frame/MsgCom.h"

#include "frame/Windll.h"
#include "frame/frmMsgCom.h"
#include "suite/db/MascheraPassword.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/ErroreCorrente.h"

namespace {

// Set only by InCorso, for the length of one msgCom call.
bool g_inCorso = false;

// Marks a message box on screen for the length of a call, sound included: the sound's wait
// serves host commands, whose own messages must not open a second box.
class InCorso {
public:
    InCorso() { g_inCorso = true; }
    ~InCorso() { g_inCorso = false; }
    InCorso(const InCorso&) = delete;
    InCorso& operator=(const InCorso&) = delete;
};

}  // namespace

// Packs the positional arguments into ArgomentiMsgCom field by field, so both overloads share one
// path.
int msgCom(const QString& psLabel, const QString& psCom1, const std::optional<QString>& pvCom2,
           const std::optional<QString>& pvCom3, const std::optional<QString>& pvTitolo,
           int16_t piLargForm, bool pbSuona, int16_t piLatiForm, std::optional<double> pvFontSize,
           int16_t piComDefault, std::optional<int> pvWidthCom, bool pbSempreTxt) {
    ArgomentiMsgCom a;
    a.psLabel = psLabel;
    a.psCom1 = psCom1;
    a.pvCom2 = pvCom2;
    a.pvCom3 = pvCom3;
    a.pvTitolo = pvTitolo;
    a.piLargForm = piLargForm;
    a.pbSuona = pbSuona;
    a.piLatiForm = piLatiForm;
    a.pvFontSize = pvFontSize;
    a.piComDefault = piComDefault;
    a.pvWidthCom = pvWidthCom;
    a.pbSempreTxt = pbSempreTxt;
    return msgCom(a);
}

int msgCom(const ArgomentiMsgCom& argomenti) {
    // The 0 answer is the caller's cancel; nothing is shown and no sound plays.
    if (MsgComVisibile()) {
        return 0;
    }
    InCorso inCorso;
    // Masked on a copy, so the caller's arguments stay as given.
    ArgomentiMsgCom a = argomenti;
    a.psLabel = MascheraPassword(a.psLabel);
    if (a.pbSuona) {
        Segnale();
    }
    return RiquadriAttivi().MsgCom(a);
}

bool MsgComVisibile() {
    // The open form counts too, even when no msgCom call is running.
    return g_inCorso || frmMsgCom::Aperta() != nullptr;
}

QString TestoErrore(const std::optional<Variant>& pvError, const std::optional<Variant>& pverr,
                    const QString& psMsgAggPri, const QString& psMsgAggDop) {
    // With both given, the current error is not read. E.g. no description, current "Timeout" from
    // "Query", number given 7: "Errore(7): Timeout - Query".
    const ErroreCorrente corrente = pvError && pverr ? ErroreCorrente{} : ErroreCorrente::Leggi();
    QString descrizione;
    if (pvError) {
        descrizione = pvError->testo();
    } else {
        descrizione = corrente.descrizione;
        if (!corrente.origine.isEmpty()) {
            descrizione += QStringLiteral(" - ") + corrente.origine;
        }
    }
    const QString numero =
        pverr ? pverr->testo() : QString::number(UtilDbase::CodiceErrore(corrente.numero));
    return psMsgAggPri + QStringLiteral("Errore(") + numero + QStringLiteral("): ") + descrizione +
           psMsgAggDop;
}

int MsgErrfrm(const std::optional<Variant>& pvError, const std::optional<Variant>& pverr,
              const QString& psMsgAggPri, const QString& psMsgAggDop,
              const std::optional<QString>& pvTitolo) {
    // Fixed choices: 80% width, no sound, 600 twips of sides, default button 1 and the text box
    // only when the height requires it.
    return msgCom(TestoErrore(pvError, pverr, psMsgAggPri, psMsgAggDop), QStringLiteral("&Ok"),
                  std::nullopt, std::nullopt, pvTitolo, 80, false, 600, std::nullopt, 1,
                  std::nullopt, false);
}
