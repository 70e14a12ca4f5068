#include "frame/GestComandoMenu.h"

#include "frame/Agganci.h"
#include "frame/Maschere.h"
#include "frame/MsgCom.h"
#include "frame/StatoFrame.h"
#include "suite/db/UtilDbase.h"
#include "suite/host/MenuClient.h"
#include "suite/ui/TeskAiuto.h"
#include "suite/values/Errore.h"
#include "suite/values/Numeri.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace {

const QString kACapo = QStringLiteral("\r\n");

MenuClient& Client(const QString& origine) {
    if (!gMenuClient) {
        SollevaErrore(ErrHostNonAttivo, origine);
    }
    return *gMenuClient;
}

// Element i of the electronic-invoice array; 9 when the array is too short, 13 when the
// parameter is no array.
const Variant& Elemento(const Variant& pvParam, size_t i) {
    const Variant::Array& a = pvParam.array();
    if (i >= a.size()) {
        SollevaErrore(ErrIndice, QStringLiteral("GestComandoMenu"));
    }
    return a[i];
}

void Mostra(const QString& testo) {
    msgCom(testo, QStringLiteral("&Ok"), std::nullopt, std::nullopt, std::nullopt, 80, false, 600,
           std::nullopt, 1, std::nullopt, false);
}

void EsitoFEInvio(const Variant& pvParam) {
    const Variant& codice = Elemento(pvParam, 2);
    const Variant& dettaglio = Elemento(pvParam, 3);
    if (codice.numero() == 0) {
        QString testo = QStringLiteral("Inviate ") +
                        FormattaNumeroIt(Elemento(pvParam, 6).numero(), 0).trimmed() +
                        QStringLiteral(" fatture");
        if (!UtilDbase::Vuoto(dettaglio)) {
            testo += kACapo + QStringLiteral("Fatture non inviate per errori") + dettaglio.testo();
        }
        Mostra(testo);
    } else {
        Mostra(QStringLiteral("Errore nell'invio delle fatture") + kACapo +
               QStringLiteral("Err: ") + codice.testo() + QStringLiteral(" - ") +
               dettaglio.testo());
    }
}

void EsitoFEAttesa(const Variant& pvParam) {
    const Variant& codice = Elemento(pvParam, 2);
    const Variant& dettaglio = Elemento(pvParam, 3);
    if (codice.numero() == 0) {
        if (dettaglio.numero() > 0) {
            Mostra(QStringLiteral("Ci sono ") + dettaglio.testo() +
                   QStringLiteral(" fatture in attesa"));
        }
    } else {
        Mostra(QStringLiteral("Errore nella richiesta di fatture in attesa") + kACapo +
               QStringLiteral("Err: ") + codice.testo() + QStringLiteral(" - ") +
               dettaglio.testo());
    }
}

// gbInChiusura is true for the length of "fine", whatever happens inside.
class InChiusura {
public:
    InChiusura() { gbInChiusura = true; }
    ~InChiusura() { gbInChiusura = false; }
    InChiusura(const InChiusura&) = delete;
    InChiusura& operator=(const InChiusura&) = delete;
};

Variant Fine() {
    InChiusura inChiusura;
    // The reason is the one of this attempt, not of an earlier one.
    gsRispFine.clear();
    // A run serves the host's commands while it waits for the host: closed now, it would stop
    // where it is and leave its locks and unclosed documents as a killed run does. It goes on
    // to its end, and the host may send "fine" again afterwards. A modal window open (a box of
    // the run) still answers as ChiudiTutto does.
    if (!FinestraModaleAperta() && UtilDbase::FormInUso(MaschereCaricate())) {
        return QStringLiteral("No Chiudi");
    }
    ChiudiTuttoPrg();
    if (MaschereCaricate().isEmpty()) {
        return QString();
    }
    return gsRispFine.isEmpty() ? QStringLiteral("No Chiudi") : gsRispFine;
}

void RitornaA(const Variant& pvParam) {
    const QString nome = pvParam.testo();
    if (UtilDbase::Vuoto(nome) || !FormCaricata(nome)) {
        try {
            if (gFrmAiuto && gFrmAiuto->Visible()) {
                gFrmAiuto->ButtonComando(QStringLiteral("Aggiorna"));
            }
        } catch (...) {
        }
        try {
            DaiFocus(QApplication::activeWindow());
        } catch (...) {
        }
        return;
    }
    ApriFormRichiesta(nome, false, QString(), QString(), QString(), QString());
}

void Attiva(const QString& psKeySec) {
    MenuClient& client = Client(QStringLiteral("attiva"));
    client.Attiva(psKeySec);
    const ParametriLancio lancio = client.ParametriLancio();
    const QString nome = UtilDbase::CampoParametro(lancio.osParam, u"F").trimmed();
    ApriFormRichiesta(nome, true, psKeySec, lancio.osChiLancia, lancio.osKeySecLancia,
                      lancio.osParamLancia);
}

void PrepPassaA() {
    for (QWidget* f : MaschereCaricate()) {
        try {
            InvocaMetodo(f, "PassaA");
        } catch (...) {
            // A window whose hand-over fails is skipped like one that has none.
        }
    }
}

void PassaA(const QString& psKeySec, const Variant& pvParam) {
    const QString nome = pvParam.testo();
    const ParametriLancio lancio = Client(QStringLiteral("passaa")).ParametriLancio();
    ApriFormRichiesta(nome, false, psKeySec, lancio.osChiLancia, lancio.osKeySecLancia,
                      lancio.osParamLancia);
}

}  // namespace

void GestComandoMenu(const QString& psIdMenu, const QString& psKeySec, const QString& psCom,
                     const Variant& pvParam, Variant& pvRitComando) {
    Q_UNUSED(psIdMenu);
    pvRitComando = QString();
    const QString c = psCom.toLower();
    try {
        if (c == u"fine") {
            pvRitComando = Fine();
        } else if (c == u"esiste") {
            pvRitComando = true;
        } else if (c == u"ritornoa") {
            RitornaA(pvParam);
        } else if (c == u"attiva") {
            Attiva(psKeySec);
        } else if (c == u"preppassaa") {
            PrepPassaA();
        } else if (c == u"passaa") {
            PassaA(psKeySec, pvParam);
        } else if (c == u"keyprgprim") {
            pvRitComando = gsKeyPrgPrim;
        } else if (c == u"keyprgsec") {
            pvRitComando = gsKeyPrgSec;
        } else if (c == u"paramprgclie") {
            pvRitComando = QStringLiteral("$Default$");
        } else if (c == u"comandoprgclie") {
            // answered with the empty text
        } else if (c == u"feinvio") {
            EsitoFEInvio(pvParam);
        } else if (c == u"feattesa") {
            EsitoFEAttesa(pvParam);
        }
    } catch (...) {
        // No failure reaches the host: the reply is empty and the user sees the error.
        pvRitComando = QString();
        try {
            MsgErrfrm();
        } catch (...) {
        }
    }
}
