// The locks of the quote headers of a run: taken in the lock pass, re-opened and released by
// each quote, released for the quotes a stopped run did not convert.
//
// A lock is the run's own only while the recordset it was taken under stays open in gRsLock
// (the company services change or delete no other row): the run keeps each one open, under a
// key of its own, in mcLockPre, from the lock pass until the quote is converted.
#include "run/SqlRun.h"
#include "run/scEvaPrev.h"

#include "company/BloccoRecord.h"
#include "frame/MsgCom.h"
#include "suite/db/GestRecordset.h"
#include "suite/ui/IndicatoreAvanz.h"
#include "suite/values/ConfrontaTesti.h"
#include "suite/values/Errore.h"

namespace {

const QString kTipoLock = QStringLiteral("P");
const QString kStatoLock = QStringLiteral("5");
const QString kGestione = QStringLiteral("5");

struct EsitoLock {
    int16_t esito = BloccoErrore;
    QString chiave;
    QString utente;
};

// One call of BloccaRecord on a quote header: take (or, soloTest, only open) its lock row
// under the key given ("" for a new one).
EsitoLock LockPreventivo(const ContestoAzienda& az, int16_t anno, int32_t numRif,
                         const QString& etichetta, bool soloTest, QString chiave = {}) {
    EsitoLock r;
    bool nuovo = true;
    QString gestione = kGestione;
    QString varie;
    QString statoLetto;
    r.esito = BloccaRecord(az, kStatoLock, kTipoLock, anno, numRif, nuovo, false, chiave, etichetta,
                           r.utente, gestione, varie, soloTest, QString(), 0, 0, 0, statoLetto);
    r.chiave = chiave;
    return r;
}

// Writes the state again into the lock row held under the key: 0 only while the row is still
// the one this process took (re-read and, on a server, locked for the transaction).
int16_t ConfermaLock(const ContestoAzienda& az, int16_t anno, int32_t numRif, QString& chiave) {
    bool nuovo = false;
    QString utente, gestione = kGestione, varie, statoLetto;
    return BloccaRecord(az, kStatoLock, kTipoLock, anno, numRif, nuovo, false, chiave, QString(),
                        utente, gestione, varie, false, QString(), 0, 0, 0, statoLetto);
}

}  // namespace

void scEvaPrev::ConsegnaLockPre(int16_t piAnno, int32_t plNumRif, const QString& psChiave) {
    mcLockPre[{piAnno, plNumRif}] = psChiave;
}

void scEvaPrev::BloccaPreventivi(bool& pbEsci) {
    GestRecordset& recs = Recs();
    IndicatoreAvanz& avanz = Avanz();
    msPasso = QStringLiteral("Evasione Preventivi: Lock testate Preventivi");
    avanz.Messaggio(QStringLiteral("Lock testate Preventivi"));
    avanz.Valore(mlProgresso);
    mvPreventivi.clear();
    for (recs.MuoviPrimo(msKeyPre); !recs.Eof(msKeyPre); recs.MuoviSucc(msKeyPre)) {
        ++mlProgresso;
        avanz.Valore(mlProgresso);
        const int16_t anno = recs.LeggiCampo(msKeyPre, u"PreVenTest.Anno").intero16();
        const int32_t numRif = recs.LeggiCampo(msKeyPre, u"PreVenTest.NumRif").intero();
        mvPreventivi.push_back({anno, numRif, recs.Posizione(msKeyPre)});
        const QString testo = QStringLiteral("Preventivi n.rif %1 anno %2").arg(numRif).arg(anno);
        if (!obEvasManule) {
            while (!pbEsci) {
                const EsitoLock r = LockPreventivo(Azienda(), anno, numRif,
                                                   QStringLiteral("Il Preventivo "), false);
                if (r.esito == BloccoPreso) {
                    // Kept open: the run's proof that the row is its own.
                    mcLockPre[{anno, numRif}] = r.chiave;
                    break;
                }
                RsLock().ChiudiRs(r.chiave);
                if (r.esito == BloccoOccupato || r.esito == BloccoRifiutato) {
                    if (msgCom(testo + QStringLiteral(" in uso da ") + r.utente,
                               QStringLiteral("Riprova"), QStringLiteral("Esci")) == 2) {
                        pbEsci = true;
                    }
                } else {
                    QString messaggio;
                    const int numero = UltimoErroreBlocco(&messaggio);
                    AggiungiErrore(numero, testo +
                                               QStringLiteral(" errore nel loccaggio della testata "
                                                              "fattura: ") +
                                               messaggio);
                    pbEsci = true;
                }
            }
        }
        if (!pbEsci) {
            // Read again now that it is locked: another workstation may have converted it since
            // the selection was read.
            recs.Riaggiorna(msKeyPre);
            if (Uguale(recs.LeggiCampo(msKeyPre, u"PreVenTest.Stato").testo(),
                       QStringLiteral("E"))) {
                msgCom(QStringLiteral("Prev. n.rif %1 anno %2 Già evaso. ").arg(numRif).arg(anno));
                pbEsci = true;
            }
        }
        if (pbEsci) {
            break;
        }
    }
}

int16_t scEvaPrev::LeggiLockPre(int16_t anno, int32_t numRif, QString& psUtente, int32_t& plNumErr,
                                QString& psMessaggio) {
    const EsitoLock r = LockPreventivo(Azienda(), anno, numRif, QStringLiteral("Il Doc"), true);
    RsLock().ChiudiRs(r.chiave);
    psUtente = r.utente;
    plNumErr = r.esito == BloccoErrore ? UltimoErroreBlocco(&psMessaggio) : 0;
    if (r.esito != BloccoErrore) {
        psMessaggio.clear();
    }
    return r.esito;
}

int16_t scEvaPrev::RiapriLockPre(int16_t anno, int32_t numRif, QString& psUtente, int32_t& plNumErr,
                                 QString& psMessaggio) {
    psUtente.clear();
    plNumErr = 0;
    psMessaggio.clear();
    msKeyLockPre.clear();
    const auto it = mcLockPre.find({anno, numRif});
    if (it != mcLockPre.end()) {
        QString chiave = it->second;
        if (ConfermaLock(Azienda(), anno, numRif, chiave) == BloccoPreso) {
            msKeyLockPre = chiave;
            return BloccoPreso;
        }
        // Not the row the run took any more (removed by the unlock utility, perhaps taken by
        // someone since): it is never touched.
        RsLock().ChiudiRs(chiave);
        mcLockPre.erase(it);
    }
    const int16_t esito = LeggiLockPre(anno, numRif, psUtente, plNumErr, psMessaggio);
    if (esito == BloccoAssente) {
        // No lock at all: the run takes it now, inside the quote's transaction.
        const EsitoLock r =
            LockPreventivo(Azienda(), anno, numRif, QStringLiteral("Il Doc"), false);
        if (r.esito == BloccoPreso) {
            mcLockPre[{anno, numRif}] = r.chiave;
            msKeyLockPre = r.chiave;
            return BloccoPreso;
        }
        RsLock().ChiudiRs(r.chiave);
        psUtente = r.utente;
        if (r.esito == BloccoErrore) {
            plNumErr = UltimoErroreBlocco(&psMessaggio);
            return BloccoErrore;
        }
        return BloccoOccupato;
    }
    // A row the run did not take, of whichever user: held by someone else.
    return esito == BloccoErrore ? BloccoErrore : BloccoOccupato;
}

void scEvaPrev::SbloccaPreventivi(bool pbRegistra) {
    // Once the connection is lost nothing can be released: the rows stay for the recovery,
    // and the cause is in the run log already. The locks a stopped quote leaves on purpose
    // (a retail quote stopped before its conversion step ran, once something of it was
    // written; a lost connection) are no longer in mcLockPre.
    bool persa = false;
    while (!mcLockPre.empty()) {
        const auto it = mcLockPre.begin();
        const auto [anno, numRif] = it->first;
        QString chiave = it->second;
        mcLockPre.erase(it);
        if (!persa && ConfermaLock(Azienda(), anno, numRif, chiave) == BloccoPreso) {
            SbloccaRecord(&chiave, true);
            continue;
        }
        RsLock().ChiudiRs(chiave);
        persa = persa || ConnessionePersa(UltimoErroreBlocco());
        if (!pbRegistra || persa) {
            continue;
        }
        QString utente, messaggio;
        int32_t numero = 0;
        if (LeggiLockPre(anno, numRif, utente, numero, messaggio) != BloccoAssente) {
            AggiungiErrore(numero,
                           QStringLiteral("Errore nella riapertura del recordset di lock, Prev. "
                                          "n.rif %1 anno %2 in uso da %3 : %4")
                               .arg(numRif)
                               .arg(anno)
                               .arg(utente, messaggio));
        }
    }
}
