#include "frame/Chiusura.h"

#include "frame/Agganci.h"
#include "frame/Maschere.h"
#include "frame/MenuComandiClie.h"
#include "frame/MostraErrore.h"
#include "frame/MsgCom.h"
#include "frame/Riquadri.h"
#include "frame/StatoFrame.h"
#include "frame/frmPrincipale.h"
#include "suite/db/UtilDbase.h"
#include "suite/host/MenuClient.h"
#include "suite/values/Errore.h"

#include <QCoreApplication>
#include <QScopedValueRollback>
#include <QTimer>

namespace {

int g_codiceUscita = 0;

QString Proprieta(const QWidget* f, const char* nome) {
    return f->property(nome).toString();
}

// The main window's timers serve the deferred close only while it is loaded.
bool PrincipaleCaricata() {
    return gFrmPrincipale && MaschereCaricate().contains(gFrmPrincipale.data());
}

// True when the only windows left are the main window (and nothing else at all).
bool SoloPrincipale() {
    const QList<QWidget*> caricate = MaschereCaricate();
    return caricate.isEmpty() || (caricate.size() == 1 && caricate.front() == gFrmPrincipale);
}

}  // namespace

int CodiceUscita() {
    return g_codiceUscita;
}

void ImpostaCodiceUscita(int piCodice) {
    g_codiceUscita = piCodice;
}

void ChiudiProgramma(bool pbSubito) {
    try {
        if (pbSubito || !PrincipaleCaricata()) {
            // Without the main window no timer could try again: the attempt is made now.
            int16_t chiudi = 1;
            TentaChiusura(chiudi);
            return;
        }
        gFrmPrincipale->oiChiudi = 1;
        gFrmPrincipale->oiTmpAttesa = kAttesaChiusura;
        gFrmPrincipale->timChiudi->stop();
        gFrmPrincipale->timChiudi->setInterval(1);
        gFrmPrincipale->timChiudi->start();
    } catch (...) {
        MsgBoxSistema(QStringLiteral("Non riesco a chiudere il programma"));
    }
}

bool RichiediChiusura() {
    ImpostaCodiceUscita(1);
    if (!PrincipaleCaricata()) {
        int16_t chiudi = 2;
        TentaChiusura(chiudi);
        return true;
    }
    gFrmPrincipale->oiChiudi = 2;
    gFrmPrincipale->timChiudi->start();
    return true;
}

bool TentaChiusura(int16_t& piChiudi) {
    bool risultato = false;
    bool inUso = false;
    try {
        inUso = UtilDbase::FormInUso(MaschereCaricate());
    } catch (...) {
        inUso = false;
    }
    // A modal window would make the attempt close nothing: it waits like a window in use.
    if (!inUso && !FinestraModaleAperta()) {
        ChiudiTuttoPrg();
        risultato = true;
    }
    piChiudi = 0;
    return risultato;
}

bool ChiudiTutto() {
    // The release waits for the host's answers, and timers and commands run meanwhile: a
    // second attempt then leaves the close to the one under way.
    static bool inCorso = false;
    if (inCorso) {
        return false;
    }
    const QScopedValueRollback<bool> inCorsoOra(inCorso, true);
    QCoreApplication::processEvents();
    if (FinestraModaleAperta()) {
        gsRispFine = QStringLiteral("Maschera Modal");
        return false;
    }
    const QPointer<frmPrincipale> principale = gFrmPrincipale;
    if (principale) {
        principale->show();
    }
    const QString caption = principale ? principale->windowTitle() : QString();
    if (!ChiudiMaschere(caption) || !SoloPrincipale()) {
        return false;
    }
    try {
        if (principale) {
            principale->timChiudi->stop();
        }
        FineCollegamenti();
        if (principale && MaschereCaricate().contains(principale.data())) {
            ScaricaForm(principale);
        } else {
            FineProcesso();  // nothing left to unload: the end comes from here
        }
        return MaschereCaricate().isEmpty();
    } catch (...) {
        try {
            MostraErrore(std::nullopt, std::nullopt, QString(), QString());
        } catch (...) {
        }
        return false;
    }
}

bool ChiudiMaschere(const QString& psCaption) {
    int saltate = 0;
    try {
        while (MaschereCaricate().size() > saltate) {
            const QList<QWidget*> caricate = MaschereCaricate();
            const QPointer<QWidget> f = caricate[caricate.size() - saltate - 1];
            if (f->windowTitle() == psCaption) {
                ++saltate;
                continue;
            }
            if (!ScaricaForm(f) && f) {
                f->show();
                return false;
            }
        }
    } catch (...) {
        // Counted below: the walk reports only what it achieved.
    }
    for (QWidget* f : MaschereCaricate()) {
        if (f->windowTitle() != psCaption) {
            return false;
        }
    }
    return true;
}

void FineForm(QWidget* pgForm, bool pbRitorno) {
    if (pbRitorno && !gbInChiusura) {
        const QString keyLancia = Proprieta(pgForm, "osKeyLancia");
        if (!UtilDbase::Vuoto(keyLancia)) {
            try {
                LanciaProgrammaMenu(keyLancia, Proprieta(pgForm, "osKeySecLancia"),
                                    Proprieta(pgForm, "osParamLancia"));
            } catch (...) {
                // The launcher cannot be brought back: the user is told, the close goes on.
                try {
                    MsgErrfrm();
                } catch (...) {
                }
            }
        } else {
            RitornaAlMenu();
        }
    }
    gbInChiusura = false;
    bool subito = false;
    ChiudiProgrammaPrg(subito);
    try {
        const QString keySec = Proprieta(pgForm, "osKeySec");
        if (!UtilDbase::Vuoto(keySec) && gMenuClient) {
            gMenuClient->RilasciaChiaveSec(keySec);
        }
    } catch (...) {
        // The host may be gone already: nothing holds the key any more.
    }
}

void LanciaProgrammaMenu(const QString& psKey, const QString& psKeySec, const QString& psParam) {
    if (!gScMenu) {
        gScMenu = std::make_unique<scMenuComandiClie>();
    }
    gScMenu->ogMenuClient()->LanciaProgramma(psKey, psKeySec, psParam);
}

void AttivaMenu() {
    try {
        if (!gMenuClient) {
            SollevaErrore(ErrHostNonAttivo, QStringLiteral("AttivaMenu"));
        }
        gMenuClient->PortaInPrimoPiano(QStringLiteral("Tutti"));
    } catch (...) {
        MsgBoxSistema(QStringLiteral("Il menu non è più disponibile"));
    }
    // Raising the menu's own window is the host's part on this platform (PortaInPrimoPiano).
}
