/*
 * Creates a warehouse movement header and then locks it. ScriviTestMovMag converts the dates and
 * checks the fiscal year, then loops. In each pass it takes the next number, skips past numbers
 * already stored, and adds and stores the row through ScriviCampi. It numbers again after a
 * duplicate key or a driver failure, within fixed bounds. Once the row is stored it takes the
 * movement lock; the header recordset stays open in pgRecs under a.psChiaveRs, and the year,
 * number, keys and lock holder go back through a.
 */
#include "stock/MovMagTestata.h"

#include "company/BloccoRecord.h"
#include "company/CaricaMaschera.h"
#include "company/ContestoAzienda.h"
#include "company/Numerazione.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/Errore.h"
#include "suite/values/ErroreCorrente.h"

namespace {

const QString kOrigine = QStringLiteral("ScriviTestMovMag");

// A failed server call is tried again up to this many attempts in all; a number another
// workstation stored meanwhile up to the second bound (numbering again each time).
constexpr int kTentativiServer = 10;
// Both bounds count attempts from 1 in the same loop. A duplicate key is retried while tentativo
// is below 100 and a driver error while it is below 10, so a driver failure on the tenth attempt
// is rethrown.
constexpr int kTentativiNumero = 100;

// The query for one header by year and number, used to test whether a number is already taken.
QString SqlTestata(int16_t anno, int32_t numReg) {
    return QStringLiteral("select * from MovMagTes where anno = ") + UtilDbase::FormattaSql(anno) +
           QStringLiteral(" and NumReg = ") + UtilDbase::FormattaSql(numReg);
}

// Adds a new row and fills it without storing it, so a failed store can be repeated with a fresh
// number by calling this again.
void ScriviCampi(const ArgTestMovMag& a, GestRecordset& recs, const Variant& dataReg,
                 const Variant& dataDoc) {
    const QString& k = a.psChiaveRs;
    recs.Aggiungi(k);
    recs.ScriviCampo(k, u"Anno", a.piAnno);
    recs.ScriviCampo(k, u"NumReg", a.plNumReg);
    recs.ScriviCampo(k, u"DataReg", dataReg);
    recs.ScriviCampo(k, u"FattDocumento", a.psFattDocumento);
    // Document fields are written only when a prefix, a positive number or a text number is given;
    // otherwise none of the three is written.
    if (!a.psPreDoc.isEmpty() || a.plNumDoc > 0 || !a.psNumDoc.isEmpty()) {
        recs.ScriviCampo(k, u"PreDoc", a.psPreDoc);
        recs.ScriviCampo(k, u"NumDoc",
                         a.psNumDoc.isEmpty() ? Variant(a.plNumDoc) : Variant(a.psNumDoc));
        recs.ScriviCampo(k, u"DataDoc", dataDoc);
    }
    recs.ScriviCampo(k, u"MagCausale", a.psMagCausale);
    recs.ScriviCampo(k, u"MagazzinoProv", a.psMagazzinoProv);
    recs.ScriviCampo(k, u"MagazzinoDest", a.psMagazzinoDest);
    recs.ScriviCampo(k, u"GruppoCliFor", a.psGruppoCliFor);
    recs.ScriviCampo(k, u"MastroCliFor", a.psMastroCliFor);
    recs.ScriviCampo(k, u"ContoCliFor", a.psContoCliFor);
    recs.ScriviCampo(k, u"Listino", a.psListino);
    recs.ScriviCampo(k, u"Moneta", a.psMoneta);
    recs.ScriviCampo(k, u"Cambio", a.pdCambio);
    // Fixed values: a zero original-document rate, origin "A" and empty notes.
    recs.ScriviCampo(k, u"CambioDocOrig", 0.0);
    recs.ScriviCampo(k, u"AutMan", QStringLiteral("A"));
    recs.ScriviCampo(k, u"Note", QString());
    // The amount text is converted by UtilDbase::Valore; an empty text leaves the field unwritten.
    if (!a.psImportoSpese.isEmpty()) {
        recs.ScriviCampo(k, u"ImportoSpese", UtilDbase::Valore(a.psImportoSpese));
    }
}

}  // namespace

void ScriviTestMovMag(const ContestoAzienda& az, ArgTestMovMag& a, GestRecordset& pgRecs) {
    // 1. Dates.
    const Variant dataReg = UtilDbase::ConvertiData(a.ptDataReg, 7);
    // Without a document date, the converted registration date is reused.
    const Variant dataDoc = a.pvDataDoc ? *a.pvDataDoc : dataReg;

    // 2. The fiscal year. A date in none of them would give year 0: refused here, since a
    // movement of year 0 belongs to no stock year.
    QString messaggio;
    // ControllaDataStampa fills piAnno. Any non-zero result, or year 0, clears piAnno and raises
    // before anything is written. The error uses the returned message, or a default naming the
    // date when that message is empty.
    const int16_t esito = ControllaDataStampa(az, a.ptDataReg, a.piAnno, messaggio);
    if (esito != 0 || a.piAnno == 0) {
        a.piAnno = 0;
        throw Errore(ErrTipo,
                     messaggio.isEmpty()
                         ? QStringLiteral("Data di registrazione fuori dagli esercizi di "
                                          "magazzino: ") +
                               a.ptDataReg.testo()
                         : messaggio,
                     kOrigine);
    }

    // The loop ends only by the break after a successful store or by a rethrow.
    for (int tentativo = 1;; ++tentativo) {
        // 3-5. The next number, then past every number already stored.
        a.plNumReg = ProssimoNumero(az, a.piAnno, QStringLiteral("MovMagTes"),
                                    QStringLiteral("numreg"), false);
        // Later attempts pass back the key returned by the first, so the same recordset entry in
        // pgRecs is reopened.
        a.psChiaveRs = pgRecs.ApriRs(az.db, a.psChiaveRs, SqlTestata(a.piAnno, a.plNumReg), false,
                                     kRsModificabile);
        // Advances one number at a time until no stored header has it. For example, if the
        // numbering gives 41 while 41 and 42 exist, 43 is used. The recordset ends on an empty
        // result, ready for the Aggiungi in ScriviCampi.
        while (!pgRecs.NessunRecord(a.psChiaveRs)) {
            ++a.plNumReg;
            pgRecs.ImpostaRs(a.psChiaveRs, SqlTestata(a.piAnno, a.plNumReg));
        }

        // 6-7. The row.
        ScriviCampi(a, pgRecs, dataReg, dataDoc);
        try {
            // A header stored by another workstation between the check above and this store makes
            // Aggiorna fail with a duplicate key, and the next pass numbers again.
            pgRecs.Aggiorna(a.psChiaveRs);
            break;
        } catch (...) {
            // The error is read inside the catch, while it is still current, and its number is
            // mapped to the code tested below.
            const ErroreCorrente errore = ErroreCorrente::Leggi();
            const int codice = UtilDbase::CodiceErrore(errore.numero);
            const bool ancora = (codice == ErrChiaveDuplicata && tentativo < kTentativiNumero) ||
                                (codice == ErrDriver && tentativo < kTentativiServer);
            if (!ancora) {
                throw;
            }
        }
    }
    pgRecs.Riaggiorna(a.psChiaveRs);

    // 8. The lock. Only a lock this process took lets the caller work on the movement: one
    // left by another session stays with its holder, and the caller is told.
    bool nuovo = true;
    QString gestione = a.psGestione;
    QString varie;
    QString statoLetto;
    // The lock is on kind "M" and the new header's year and number, with the parent document taken
    // from a. Per the header contract, a.psChiaveLock and a.psUtenteLock come back through this
    // call.
    const int16_t blocco = BloccaRecord(
        az, QStringLiteral("0"), QStringLiteral("M"), a.piAnno, a.plNumReg, nuovo, false,
        a.psChiaveLock, QStringLiteral("Movimenti di magazzino"), a.psUtenteLock, gestione, varie,
        false, a.psPadreTipo, a.piAnnoPadre, a.plNumRegPadre, 0, statoLetto);
    // Any result other than BloccoPreso raises after the header is already stored; the caller must
    // remove that header.
    if (blocco != BloccoPreso) {
        QString descrizione;
        const int numero = UltimoErroreBlocco(&descrizione);
        // A busy lock raises ErrDatiBloccati naming the holder. Other failures use the lock
        // module's last error number, or ErrDatiBloccati when that number is 0.
        if (blocco == BloccoOccupato) {
            throw Errore(ErrDatiBloccati,
                         QStringLiteral("Movimento %1/%2 in uso da %3")
                             .arg(a.piAnno)
                             .arg(a.plNumReg)
                             .arg(a.psUtenteLock),
                         kOrigine);
        }
        throw Errore(numero != 0 ? numero : ErrDatiBloccati,
                     QStringLiteral("Blocco del movimento %1/%2 non riuscito: %3")
                         .arg(a.piAnno)
                         .arg(a.plNumReg)
                         .arg(descrizione),
                     kOrigine);
    }
}
