/*
 * Drives the start-up connection: locate the main INI, pick the database INI, optionally confirm
 * the parameters, then open the database behind a splash window. Two loops carry control: the
 * first repeats the database-INI choice while the user answers No in the parameter box, the second
 * retries the open after a damaged database has been repaired. Every fatal path goes through
 * Termina, which releases the links before returning -1. The choices are left in the shared
 * globals gsFileIni and gsFileIniDb.
 */
#include "frame/ConnessionePrimaria.h"

#include "frame/Collegamenti.h"
#include "frame/ParametriMenu.h"
#include "frame/Riquadri.h"
#include "frame/StatoFrame.h"
#include "frame/frmConn.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/Errore.h"
#include "suite/values/ErroreCorrente.h"

namespace {

// The fatal exits: the links are released and the program must stop.
int Termina() {
    // Every -1 exit passes here, so none leaves a connection or host link open.
    TerminaApplicazione(true);
    return -1;
}

void MostraSplash() {
    frmConn& f = frmConn::Carica();
    f.show();
    f.setWindowTitle(QStringLiteral("Connessione primaria al database"));
    // repaint draws the splash at once, before the open call that follows.
    f.repaint();
}

QString TestoParametri() {
    return QStringLiteral("Parametri letti:\r\nFile dei parametri: ") + gsFileIniDb +
           QStringLiteral("\r\nDatabase: ") + gsNomeDbPar +
           QStringLiteral("\r\nTipo Connessione: ") + gsConnect + QStringLiteral("\r\n");
}

}  // namespace

int ConnessionePrimaria(const QString& psFileIniDef, std::unique_ptr<GestConnessione>& pConn,
                        QString& psNomeDb, const QString& psFileIniInst, const LuoghiIni& luoghi,
                        const AperturaDb& apertura) {
    // Read once, before any dialog, and reused on every open attempt.
    const QString password = LeggiParametroMenu(QStringLiteral("PwdDbAzie")).testo();

    // A path the host gave is taken as it is, even when the file is missing.
    if (gsFileIni.isEmpty()) {
        const QString trovato = CercaFileIni(psFileIniDef, psFileIniInst, luoghi);
        if (trovato.isEmpty()) {
            MsgBoxSistema(QStringLiteral("File ini non trovato\r\nSistemare e rieseguire"),
                          PulsantiBox::Ok, IconaBox::Critica);
            return Termina();
        }
        gsFileIni = trovato;
    }

    // The database INI, asked again until the user accepts the parameters.
    for (;;) {
        // Each pass asks again, so answering No in the parameter box lets the user pick another
        // database INI.
        const auto iniDb = ScegliIniDb(gsFileIni);
        if (!iniDb) {
            MsgBoxSistema(QStringLiteral("File di inizializzazione non trovato\n"
                                         "o con informazioni non corrette.\n"
                                         "Correggere e rieseguire il programma."),
                          PulsantiBox::Ok, IconaBox::Critica);
            return Termina();
        }
        gsFileIniDb = *iniDb;
        // When the main INI does not ask for the parameters, the first choice is taken without
        // confirmation.
        if (!VisualizzaParametri(gsFileIni)) {
            break;
        }
        const int risposta =
            MsgBoxSistema(TestoParametri(), PulsantiBox::SiNoAnnulla, IconaBox::Domanda);
        if (risposta == RispAnnulla) {
            return Termina();
        }
        // Yes accepts, Cancel stops; any other answer (No) goes round the loop again.
        if (risposta == RispSi) {
            break;
        }
    }

    // Keeps the splash from being shown a second time when the open is retried after a repair.
    bool splash = false;
    for (;;) {
        try {
            if (!splash) {
                MostraSplash();
                splash = true;
            }
            // Created only when missing: a connection the caller passed in is reused, and a retry
            // reuses the one made on the first attempt.
            if (!pConn) {
                pConn = std::make_unique<GestConnessione>();
            }
            // The splash stays on screen: the form that loads next, or the error report,
            // takes it away.
            psNomeDb = ApriDatabase(*pConn, gsNomeDbPar, password, gsConnect, apertura);
            return 0;
        } catch (...) {
            const ErroreCorrente e = ErroreCorrente::Leggi();
            if (e.numero == ErrDbDanneggiato) {
                const int risposta = MsgBoxSistema(
                    QStringLiteral("Errore nell'apertura del database ") + gsNomeDbPar +
                        QStringLiteral("\r\nVuoi tentare di recuperarlo"),
                    PulsantiBox::OkAnnulla, IconaBox::Domanda);
                // Only OK followed by a repair that returns 0 retries the open; Cancel or a failed
                // repair stops the program.
                if (risposta == RispOk && UtilDbase::RiparaDb(gsNomeDbPar) == 0) {
                    continue;
                }
                return Termina();
            }
            // TestoConSegno writes a positive number with a leading blank, so error 5 reads
            // "Errore  5 nell'apertura...".
            MsgBoxSistema(QStringLiteral("Errore ") + TestoConSegno(e.numero) +
                              QStringLiteral(" nell'apertura del database.\nCorreggere e "
                                             "riprovare. (") +
                              e.descrizione + QStringLiteral(") "),
                          PulsantiBox::Ok, IconaBox::Critica);
            return Termina();
        }
    }
}
