/*
 * Brings a program window forward or loads and shows it, passing it the launch data as dynamic
 * properties. AttivaForm first looks for an already loaded window of that name. If that window can
 * take the focus, it only hands it the launch data again through AttivatoDaAltri. Otherwise it
 * loads an instance from the factory and shows it with the stored window state; a failure sets
 * exit code 1 and asks the program to close. MessaggioEChiudi shows a message over a visible
 * window and can then close the program the same way.
 */
#include "frame/AttivaForm.h"

#include "frame/Agganci.h"
#include "frame/Chiusura.h"
#include "frame/ImpostazioniVideo.h"
#include "frame/Maschere.h"
#include "frame/MostraErrore.h"
#include "frame/StatoFrame.h"
#include "frame/frmConn.h"
#include "frame/frmPrincipale.h"
#include "suite/db/UtilDbase.h"
#include "suite/host/MenuClient.h"
#include "suite/ui/TeskAiuto.h"
#include "suite/values/ConfrontaTesti.h"
#include "suite/values/Errore.h"
#include "suite/values/ErroreCorrente.h"
#include "suite/values/Numeri.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>

namespace {

// Errors that end an activation quietly: the window went away under it.
constexpr int kErrFormScaricata = 364;
constexpr int kErrOggettoMancante = 91;

// With no host link this raises ErrHostNonAttivo, which AttivaForm's outer catch then handles.
MenuClient& Client() {
    if (!gMenuClient) {
        SollevaErrore(ErrHostNonAttivo, QStringLiteral("AttivaForm"));
    }
    return *gMenuClient;
}

bool AiutoVisibile() {
    return gFrmAiuto && gFrmAiuto->Visible();
}

// Hides the lookup window and lets what it leaves pending run.
void NascondiAiuto() {
    gFrmAiuto->HideFrm();
    QCoreApplication::processEvents();
}

void ScriviLancio(QWidget* f, const QString& keySec, const QString& keyLancia,
                  const QString& keySecLancia, const QString& paramLancia, const QString& param) {
    f->setProperty("osKeySec", keySec);
    f->setProperty("osKeyLancia", keyLancia);
    f->setProperty("osKeySecLancia", keySecLancia);
    f->setProperty("osParamLancia", paramLancia);
    f->setProperty("osParam", param);
}

// The launch data handed again to a window already loaded; errors ignored.
void Consegna(QWidget* f, const QString& keySec, const QString& keyLancia,
              const QString& keySecLancia, const QString& paramLancia) {
    try {
        if (!f) {
            return;
        }
        // The launch parameter is read from the host again on each call; any failure here,
        // including a missing host, is swallowed so the focused window keeps its focus.
        ScriviLancio(f, keySec, keyLancia, keySecLancia, paramLancia,
                     Client().ParametriLancio().osParam);
        InvocaMetodo(f, "AttivatoDaAltri");
    } catch (...) {
    }
}

int16_t StatoFinestra(const ParametriLancio& lancio) {
    // A gsStatoFinestra that reads as a number wins over the launch form type; otherwise
    // osTipoForm from the launch parameters gives the state.
    if (LeggiNumero(gsStatoFinestra.trimmed())) {
        return UtilDbase::Intero(gsStatoFinestra);
    }
    return UtilDbase::Intero(lancio.osTipoForm);
}

void ChiudiSubito() {
    bool subito = true;
    ChiudiProgrammaPrg(subito);
}

void ChiudiDopo() {
    bool subito = false;
    ChiudiProgrammaPrg(subito);
}

}  // namespace

bool AttivaForm(QPointer<QWidget>& pgForm, const CreaForm& crea, const QString& psNome,
                bool pbConStato, const QString& psKeySec, const QString& psKeyLancia,
                const QString& psKeySecLancia, const QString& psParamLancia) {
    bool risultato = false;
    bool aiutoNascosto = false;
    try {
        const int posizione = IndiceForm(psNome);
        // A position of 0 or less goes straight to loading; a positive one indexes
        // MaschereCaricate.
        bool carica = posizione <= 0;
        if (!carica) {
            QWidget* caricata = MaschereCaricate().value(posizione);
            try {
                // A failed restore is ignored; the focus attempts below decide what happens.
                RipristinaForm(caricata);
            } catch (...) {
            }
            // Already the active window: it keeps the focus, or the lookup list takes it.
            QWidget* attiva = QApplication::activeWindow();
            if (attiva && Uguale(attiva->objectName(), psNome)) {
                if (AiutoVisibile()) {
                    gFrmAiuto->SetFocus();
                    // risultato is set so that a later failure still reports to the caller that
                    // the lookup list took the focus.
                    risultato = true;
                }
                if (DaiFocus(attiva)) {
                    if (!UtilDbase::Vuoto(psKeyLancia)) {
                        Consegna(attiva, psKeySec, psKeyLancia, psKeySecLancia, psParamLancia);
                    }
                    return true;
                }
            }
            // Loaded but not active: it takes the focus, unless the lookup list of another
            // window holds it (the list is hidden and the window shown again below).
            QWidget* destinatario = caricata;
            if (!DaiFocus(caricata)) {
                QWidget* servita = AiutoVisibile() ? gFrmAiuto->ofrmAttiva() : nullptr;
                // If the visible list serves another window or none, it is hidden and this window
                // goes through loading; otherwise the focus goes to the currently active window.
                if (AiutoVisibile() && (!servita || !Uguale(servita->objectName(), psNome))) {
                    NascondiAiuto();
                    aiutoNascosto = true;
                    carica = true;
                } else {
                    destinatario = QApplication::activeWindow();
                    DaiFocus(destinatario);
                }
            }
            if (!carica) {
                if (!UtilDbase::Vuoto(psKeyLancia)) {
                    Consegna(destinatario, psKeySec, psKeyLancia, psKeySecLancia, psParamLancia);
                }
                return true;
            }
        }

        // Load and show.
        if (AiutoVisibile()) {
            NascondiAiuto();
            aiutoNascosto = true;
        }
        const ParametriLancio lancio = Client().ParametriLancio();
        const int16_t stato = StatoFinestra(lancio);
        if (pgForm && !MaschereCaricate().contains(pgForm.data())) {
            // An instance that was unloaded is discarded: a fresh one is loaded in its place.
            pgForm->deleteLater();
            pgForm = nullptr;
        }
        if (!pgForm) {
            // An empty factory, or one that returns null, ends in ErrMembroMancante with the
            // window name.
            pgForm = crea ? crea() : nullptr;
            if (!pgForm) {
                SollevaErrore(ErrMembroMancante, psNome);
            }
        }
        // The properties are set before CaricaForm runs, so they are already present while the
        // window loads.
        ScriviLancio(pgForm, psKeySec, psKeyLancia, psKeySecLancia, psParamLancia, lancio.osParam);
        CaricaForm(pgForm);
        // An oiLoadOk of -1 unloads the window and closes the program at once with exit code 1.
        if (pgForm->property("oiLoadOk").toInt() == -1) {
            ScaricaForm(pgForm);
            ImpostaCodiceUscita(1);
            ChiudiSubito();
            return risultato;
        }
        QWidget* mostrata = pgForm;
        // The stored state applies only when pbConStato is set, -1 otherwise; pgForm is reassigned
        // from mostrata afterwards, taking whatever widget the call leaves there.
        const int32_t codice =
            UtilDbase::Funzione118(mostrata, pbConStato ? stato : int16_t(-1), 0, true);
        pgForm = mostrata;
        // A negative code is reported as -(codice + 100); for example, -105 is shown as 5.
        if (UtilDbase::CodiceErrore(codice) < 0) {
            ImpostaCodiceUscita(1);
            try {
                MostraErroreAvvio(
                    Variant(QStringLiteral("Impossibile aprire il programma richiesto")),
                    Variant(-(codice + 100)), QString(), QString());
            } catch (...) {
            }
            ScaricaForm(pgForm);
            return risultato;
        }
        SegnalaForm(pgForm->objectName());
        // When the list was hidden for this activation, flag 1 and the window name are stored on
        // the main frame and its TimVarie timer is started.
        if (aiutoNascosto && gFrmPrincipale) {
            gFrmPrincipale->oiFlagVarie = 1;
            gFrmPrincipale->osNomeForm = psNome;
            gFrmPrincipale->TimVarie->start();
        }
        return true;
    } catch (...) {
        const ErroreCorrente errore = ErroreCorrente::Leggi();
        if (errore.numero == kErrFormScaricata || errore.numero == kErrOggettoMancante) {
            return risultato;
        }
        try {
            // Any other error is shown, followed by exit code 1 and the deferred close, so the
            // handler running now can return first.
            MostraErroreAvvio(std::nullopt, std::nullopt, QString(), QString());
        } catch (...) {
        }
        ImpostaCodiceUscita(1);
        ChiudiDopo();
        return risultato;
    }
}

void MessaggioEChiudi(const QString& psMessaggio, std::optional<PulsantiBox> pvPulsanti,
                      bool pbChiudi) {
    // The connection window is unloaded before anything else is shown.
    frmConn::Scarica();
    try {
        const QList<QWidget*> caricate = MaschereCaricate();
        if (caricate.size() > 2) {
            caricate[2]->show();
        } else if (gFrmPrincipale) {
            gFrmPrincipale->show();
        }
        MsgBoxSistema(psMessaggio, pvPulsanti.value_or(PulsantiBox::Ok), IconaBox::Nessuna,
                      TitoloProgramma());
        if (gFrmPrincipale) {
            gFrmPrincipale->hide();
        }
    } catch (...) {
        try {
            MostraErroreAvvio(Variant(psMessaggio),
                              Variant(UtilDbase::CodiceErrore(ErroreCorrente::Leggi().numero)),
                              QString(), QString());
        } catch (...) {
        }
        // A failure while showing the message forces the close even when pbChiudi was false; the
        // parameter is a copy, so the caller's value is untouched.
        pbChiudi = true;
    }
    if (pbChiudi) {
        ImpostaCodiceUscita(1);
        ChiudiDopo();
    }
}
