#pragma once

#include "run/ServiziEvasione.h"

#include "suite/values/Currency.h"

#include <QString>
#include <cstdint>
#include <functional>

class GestRecordset;
class scEvaPrev;

// Retail receipts: each quote of the run becomes one warehouse unloading movement, its rows
// staged in MovMagDettApp / MovMagLivApp and posted at once.
//
// This road has no quote transaction: every staged row and every staged level is a short
// transaction of its own, committed before the next begins. Nothing staged can be taken back
// by the run, so the first failure stops it: what was staged stays staged (and locked) for the
// suite's recovery program, and the quote stays open. A quote is closed only once its movement
// was posted whole.
class Corrispettivi : public PassoEvasione {
public:
    // Set-up check for the quote type osFattDocPre: true, with the first problem in psErrore,
    // when the run cannot start. Keeps the reason, its counterpart and the retail customer for
    // the movement headers of the run.
    bool LetCtrFatDocOrdErr(scEvaPrev& e, QString& psErrore);

    // Books the levels' delivered total on the quote row held alone under its first key (its
    // selection record under the second): the rows' own rule (ControllaDettaglioEvaso).
    using ControllaDettaglio =
        std::function<void(const QString& psRPreDetAgg, const QString& psRPreDet, Currency)>;

    // Before the purchase step, the run marks and the movement: every record of the current
    // quote's row selection has the quantities the conversion reads (ControllaQuantitaRecord).
    // A missing one is logged and sets pbEsci; nothing of the quote has been written then.
    // Otherwise the selection stays open for EvadeDettCorrisp, which walks it.
    void ControllaQuantitaCorrisp(scEvaPrev& e, bool& pbEsci, bool pbRipri);

    // The current quote (msKeyPre) into a posted movement; pbEsci set on any failure. Returns
    // the key of the movement's lock while it is still held ("" once released).
    QString EvadeDettCorrisp(scEvaPrev& e, bool& pbEsci, bool pbRipri,
                             const ControllaDettaglio& pControllaDettaglio);

    // The header and lock of a movement that received no row, removed in one transaction. The
    // lock key is emptied in every case; a failure is logged and goes no further.
    void CancellaTestMovMag(scEvaPrev& e, GestRecordset& pgRecs, const QString& psMovTes,
                            QString& psLocMov);

    // The set-up the last check left.
    const QString& CauMagDoc() const { return msCauMagDoc; }
    const QString& CauMagCorr() const { return msCauMagCorr; }
    const QString& DestCorr() const { return msDestCorr; }
    const QString& GruppoCliCorr() const { return msGruppoCliCorr; }
    const QString& MastroCliCorr() const { return msMastroCliCorr; }
    const QString& ContoCliCorr() const { return msContoCliCorr; }
    // The movement of the current quote.
    int16_t AnnoMov() const { return miAnnoMov; }
    int32_t NumRegMov() const { return mlNumRegMov; }
    const QString& KeyLockMov() const { return msKeyLockMov; }

    // Creates and locks the movement header of the current quote (AnnoMov, NumRegMov, its
    // lock under KeyLockMov); a failure is logged and sets pbEsci.
    void CreaTestMovMagCorr(scEvaPrev& e, bool& pbEsci);

private:
    // The staged detail row of the current quote row (stock articles only).
    void StageRiga(scEvaPrev& e, double q, double qtaRiga);
    // The quote row's own booking and marker, inside the row's transaction.
    void SegnaRiga(scEvaPrev& e, double b, bool conLivelli);
    // The level records of the current quote row: each staged and booked in a transaction of
    // its own, then the row's totals; the current record ends on the row's last level.
    void EvadeLivelli(scEvaPrev& e, bool staged);
    // Posting of the movement and closing of the quote, once every row is staged.
    void PostaMovimento(scEvaPrev& e, bool& pbEsci);

    QString msCauMagDoc;
    QString msCauMagCorr;
    QString msDestCorr;
    QString msGruppoCliCorr, msMastroCliCorr, msContoCliCorr;

    QString msKeyDettCorr;     // the quote rows (with their levels) of the selection
    QString msKeyRilDettCorr;  // the current quote row, re-read for its updates
    QString msKeyRilLiv;       // the current quote level row, re-read for its updates
    QString msKeyMovDett;      // staging detail rows, opened empty for additions
    QString msKeyMovLiv;       // staging level rows, opened empty (levels managed)
    QString msKeyMovTes;       // the movement header
    QString msKeyLockMov;      // key in gRsLock of the movement's lock
    QString msKeyRigheAperte;  // the quote's goods rows still open (manual run)

    int16_t miAnnoMov = 0;
    int32_t mlNumRegMov = 0;
    int32_t mlRigheMov = 0;  // staged detail rows of the current quote
    // VAT data of the current staged row, for its levels.
    QString msPrezziIvati, msTipoIva;
    double mdAliquota = 0;
    int16_t miNumDec = 0, miNumDecGest = 0;
    ControllaDettaglio mControllaDettaglio;  // of the call in progress
};
