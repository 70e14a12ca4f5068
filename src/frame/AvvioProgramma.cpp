/*
 * Runs the program's start-up under the menu host, from the command-line fields "M", "P" and "F"
 * to the requested window on screen. InizializzaProgramma sets the font and globals, creates and
 * loads the hidden main window, then works through three guarded stages: registering with the
 * host, the help file, and finally the database, company parameters, lookup component, "AddSeg",
 * options and the window. After each step that talks to the host, Verifica throws AvvioInterrotto
 * if the main window is no longer loaded. Each catch uses Interrotto to tell that quiet end apart
 * from a real failure, which shows a message and requests the deferred close.
 */
#include "frame/AvvioProgramma.h"

#include "frame/Agganci.h"
#include "frame/CarattereProgramma.h"
#include "frame/Chiusura.h"
#include "frame/ConnessionePrimaria.h"
#include "frame/ImpostazioniVideo.h"
#include "frame/Maschere.h"
#include "frame/MenuComandiClie.h"
#include "frame/MsgCom.h"
#include "frame/ParametriMenu.h"
#include "frame/RisVid.h"
#include "frame/StatoDb.h"
#include "frame/StatoFrame.h"
#include "frame/frmConn.h"
#include "frame/frmPrincipale.h"
#include "frame/modHTMLHelp.h"
#include "suite/db/UtilDbase.h"
#include "suite/host/MenuClient.h"
#include "suite/ui/TeskAiuto.h"
#include "suite/values/Errore.h"
#include "suite/values/ErroreCorrente.h"

#include <QCoreApplication>

// Set to "p" at each start-up and handed to the lookup component's Inizializza.
QString gsModoAiuto;

namespace {

const QString kACapo = QStringLiteral("\r\n");
const QString kTutti = QStringLiteral("Tutti");
// Shown both when registering with the host fails and when the current error is ErrHostNonAttivo.
const QString kMenuAssente =
    QStringLiteral("Il menu principale non è in esecuzione") + kACapo +
    QStringLiteral("Questo programma non può essere eseguito autonomamente");

// The host menu version from which "AddSeg" carries the pair (code, reply to "PrepProcCorr").
constexpr double kVersMenuCoppia = 1.07;

// A start-up failure: the message, then the deferred close.
void Fallimento(const QString& messaggio) {
    msgCom(messaggio, QStringLiteral("&Ok"));
    RichiediChiusura();
}

// Both codes pass through CodiceErrore before they are compared, so the current error and the
// constants are matched in the same form. An unknown error shows its number and description with
// no icon, and the deferred close follows in every case.
void FallimentoSistema() {
    const ErroreCorrente e = ErroreCorrente::Leggi();
    const int numero = UtilDbase::CodiceErrore(e.numero);
    if (numero == UtilDbase::CodiceErrore(ErrHostNonAttivo)) {
        MsgBoxSistema(kMenuAssente, PulsantiBox::Ok, IconaBox::Critica);
    } else if (numero == UtilDbase::CodiceErrore(ErrMemoria)) {
        MsgBoxSistema(QStringLiteral("Memoria esaurita") + kACapo +
                          QStringLiteral("Chiudere qualche programma e riprovare"),
                      PulsantiBox::Ok, IconaBox::Critica);
    } else {
        MsgBoxSistema(QStringLiteral("Errore (") + QString::number(numero) + QStringLiteral("): ") +
                          e.descrizione + kACapo +
                          QStringLiteral("Probabilmente il menù non è stato avviato correttamente"),
                      PulsantiBox::Ok, IconaBox::Nessuna);
    }
    RichiediChiusura();
}

// Raises ErrHostNonAttivo instead of returning null, so a missing link lands in the catch of
// whichever stage asked, and callers must therefore sit inside a try.
MenuClient& Host() {
    if (!gMenuClient) {
        SollevaErrore(ErrHostNonAttivo, QStringLiteral("InizializzaProgramma"));
    }
    return *gMenuClient;
}

// The host may close the program ("fine") while start-up waits for one of its answers.
struct AvvioInterrotto {};

// Treated as closed both when the main window pointer is null and when the window is no longer
// among the loaded windows.
bool ProgrammaChiuso() {
    return !gFrmPrincipale || !MaschereCaricate().contains(gFrmPrincipale.data());
}

// Ends start-up when the program has been closed meanwhile.
void Verifica() {
    // The empty exception is caught by the stages' catch (...), where Interrotto recognises it
    // from the closed main window.
    if (ProgrammaChiuso()) {
        throw AvvioInterrotto{};
    }
}

// Inside a failure handler: true when the failure is only that the program was closed meanwhile.
// Start-up then ends quietly, releasing what it opened after the close.
bool Interrotto() {
    if (!ProgrammaChiuso()) {
        return false;
    }
    FineCollegamenti();
    return true;
}

// Examples: "err: timeout" fails the check, because its first four characters match "Err:"
// ignoring case, while "ErrDb" passes, because left(4) gives "ErrD".
bool NomeDbFallito(const QString& nomeDb) {
    return UtilDbase::Vuoto(nomeDb) ||
           nomeDb.left(4).compare(QStringLiteral("Err:"), Qt::CaseInsensitive) == 0;
}

// "AddSeg": the pair (code, reply kept) from host menu version 1.07 on, else the code alone.
void AnnunciaProgramma(int32_t plCodicePrg) {
    // At version 1.07 or above the pair is sent and the reply's text replaces gsRispProcCorr.
    // Below it, for example at 1.06, only the code goes, and gsRispProcCorr keeps the reply to
    // "PrepProcCorr".
    const double versione = UtilDbase::Valore(LeggiParametroMenu(QStringLiteral("VersMenu")));
    if (UtilDbase::Arrotonda(versione, u"A", 1, -6) >= kVersMenuCoppia) {
        const Variant::Array coppia{Variant(plCodicePrg), Variant(gsRispProcCorr)};
        gsRispProcCorr =
            Host().InviaComando(QStringLiteral("AddSeg"), kTutti, Variant(coppia)).testo();
    } else {
        Host().InviaComando(QStringLiteral("AddSeg"), kTutti, Variant(plCodicePrg));
    }
}

}  // namespace

// mid(1) drops the program path. Example: the arguments "prog", "a", "b c" give "a b c", so any
// quoting is lost. Without a QCoreApplication instance the result is empty.
QString RigaComandoProgramma() {
    return QCoreApplication::instance() ? QCoreApplication::arguments().mid(1).join(u' ')
                                        : QString();
}

// Examples: "K1 S1 S2" gives "K1" and "S1 S2"; "K1" gives "K1" and ""; " X" gives "" and "X".
void DividiChiaviPrg(const QString& psCampoP, QString& psKeyPrg, QString& psKeySec) {
    const qsizetype spazio = psCampoP.indexOf(u' ');
    if (spazio < 0) {
        psKeyPrg = psCampoP;
        psKeySec.clear();
        return;
    }
    psKeyPrg = psCampoP.left(spazio);
    psKeySec = psCampoP.mid(spazio + 1);
}

void InizializzaProgramma(int32_t plCodicePrg, const QString& psRigaComando) {
    // Before any window: every window and box takes the font its layout was drawn for.
    ImpostaCarattereProgramma();
    gsModoAiuto = QStringLiteral("p");
    gbSuona = false;
    gsRispFine.clear();

    gsIdMenu = UtilDbase::CampoParametro(psRigaComando, u"M");
    DividiChiaviPrg(UtilDbase::CampoParametro(psRigaComando, u"P"), gsKeyPrg, gsKeySec);

    // The main window is loaded before any host call, because Verifica judges an interruption from
    // its presence; without it, the first Verifica would throw at once.
    gFrmPrincipale = new frmPrincipale();
    CaricaForm(gFrmPrincipale);

    try {
        gScMenu = std::make_unique<scMenuComandiClie>();
        gMenuClient = gScMenu->ogMenuClient();
        gMenuClient->Registra(gsIdMenu, gsKeyPrg, gsKeySec);
        // Kept for AnnunciaProgramma, which may send it back paired with the program code.
        gsRispProcCorr = Host().InviaComando(QStringLiteral("PrepProcCorr"), kTutti).testo();
        Verifica();
    } catch (...) {
        if (!Interrotto()) {
            Fallimento(kMenuAssente);
        }
        return;
    }

    try {
        ImpostaFileHelpDaLancio(Host().ParametriLancio().osParam);
        Verifica();
    } catch (...) {
        if (!Interrotto()) {
            Fallimento(QStringLiteral("Problemi col collegamento col menù") + kACapo +
                       QStringLiteral("Forse questo programma non è stato lanciato correttamente"));
        }
        return;
    }

    try {
        gsFileIni = Host().FileIni();
        MostraVersione(true, true);
        gsNomeDbPar = LeggiParametroMenu(QStringLiteral("NomeDBAzie")).testo();
        gsConnect = LeggiParametroMenu(QStringLiteral("ConnectDBAzie")).testo();
        Verifica();
        // A failure is reported either by a non-zero status or by a database name that is empty or
        // starts with "Err:".
        const int esito = ConnessionePrimaria(QStringLiteral("brevix.ini"), gConn, gsNomeDb,
                                              PercorsoIniInstallazione());
        Verifica();
        if (esito != 0 || NomeDbFallito(gsNomeDb)) {
            // The connection has told the user already.
            RichiediChiusura();
            return;
        }
        ParametriAzienda(BaseDati(*gConn, gsNomeDb), gMenuClient);
        Verifica();
        // Read before the lookup component exists and assigned to its window just below.
        const double fattoreHelp = LeggiFattoriRisoluzione();

        // The lookup component: created with its holder, which answers its events.
        gAiuto = CreaComponenteAiuto();
        // A null component becomes an Errore, which FallimentoSistema then reports with its number
        // and text.
        if (!gAiuto) {
            throw Errore(ErrMembroMancante, QStringLiteral("Componente di ricerca non creato"),
                         QStringLiteral("TeskAiuto"));
        }
        try {
            gAiuto->FormAiuto().odRisVid = fattoreHelp;
        } catch (...) {
            // A component window without a factor is no failure.
        }
        QWidget* principale = gFrmPrincipale;
        OggettoComune* comune = gOggettoComune.get();
        gAiuto->Inizializza(principale, gMenuClient, comune, gConn.get(), gsNomeDb, glColFinestra,
                            glColErrore, gsModoAiuto, gsFormatoData);
        Verifica();
        gFrmAiuto = &gAiuto->FormAiuto();
        const QString spostaCursore =
            LeggiPersonal(QStringLiteral("Help"), QStringLiteral("HlpSpost"), QString()).testo();
        // Only a non-empty setting locks the cursor shift; for example "3" sets oiSpostaCurs to 3
        // with obLockSpostaCurs on.
        if (!spostaCursore.isEmpty()) {
            gFrmAiuto->obLockSpostaCurs = true;
            gFrmAiuto->oiSpostaCurs = UtilDbase::Intero(spostaCursore);
        }
        Verifica();

        // Read here, but the window it names opens only after "AddSeg" and the options have been
        // read.
        const QString nomeForm = UtilDbase::CampoParametro(psRigaComando, u"F");
        AnnunciaProgramma(plCodicePrg);
        LeggiIni(u"Parametri Generali", u"BeepCome", QString(), gsBeepCome);
        gsDataMinima =
            LeggiPersonal(kTutti, QStringLiteral("DataMinima"), QStringLiteral("01/01/1900"))
                .testo();

        // The launch parameters are fetched again here, rather than reused from the help-file
        // stage.
        const ParametriLancio lancio = Host().ParametriLancio();
        Verifica();
        ApriFormRichiesta(nomeForm, true, gsKeySec, lancio.osChiLancia, lancio.osKeySecLancia,
                          lancio.osParamLancia);
    } catch (...) {
        // FallimentoSistema reads the current error, so whatever this stage raised is the one that
        // gets reported.
        if (!Interrotto()) {
            FallimentoSistema();
        }
    }
}

// An empty list enables every terminal. Example: "T2" with the list "T1;T2" gives false.
bool TerminaleAbilitato(const QString& psTerminale, const QString& psElenco) {
    return psElenco.isEmpty() ||
           !UtilDbase::InElenco(psTerminale, psElenco, QStringLiteral(";"), 1);
}

void LeggiDisabTermVisPrz() {
    // Reset first, so a missing host or a failed read leaves it false.
    gbDisabTermVisPrz = false;
    if (!gMenuClient) {
        return;  // start-up failed before the host link existed
    }
    try {
        const QString terminale = gMenuClient->NomeTerminale();
        const QString elenco = LeggiPersonal(QStringLiteral("Preventivi"),
                                             QStringLiteral("DisabTermVisPrz"), QString())
                                   .testo();
        gbDisabTermVisPrz = !TerminaleAbilitato(terminale, elenco);
    } catch (...) {
        // The host went away during start-up: the close is already on its way.
    }
}
