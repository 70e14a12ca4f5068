#pragma once

#include "suite/values/Data.h"
#include "suite/values/Variant.h"

#include <QString>
#include <cstdint>
#include <optional>

class GestRecordset;
struct ContestoAzienda;

// The arguments of the movement header writer: what the header stores, the parent document
// of its lock, and the keys and numbers it hands back.
struct ArgTestMovMag {
    // The lock: program code, parent document (kind, year, number).
    QString psGestione;
    QString psPadreTipo;
    int16_t piAnnoPadre = 0;
    int32_t plNumRegPadre = 0;

    Data ptDataReg;
    QString psMagCausale;
    QString psMagazzinoProv;
    QString psMagazzinoDest;
    QString psGruppoCliFor;
    QString psMastroCliFor;
    QString psContoCliFor;
    QString psListino;
    QString psMoneta;
    QString psFattDocumento;
    double pdCambio = 0;
    // The document the movement records: stored only when one of the three is given.
    QString psPreDoc;
    int32_t plNumDoc = 0;
    QString psNumDoc;                  // stored in place of plNumDoc when not empty
    std::optional<Variant> pvDataDoc;  // left out: the registration date
    QString psImportoSpese;            // empty: ImportoSpese is not written

    // In and out: the header recordset's key in the caller's set (empty: a new key) and the
    // lock recordset's key ("Standard": the lock module's own).
    QString psChiaveRs;
    QString psChiaveLock;

    // Out: the new movement, and the holder of a lock found taken.
    int16_t piAnno = 0;
    int32_t plNumReg = 0;
    QString psUtenteLock;
};

// Creates a warehouse movement header: its fiscal year from the registration date, the next
// free number of that year, every header field given, then the movement's lock (kind "M",
// state "0"). The header recordset stays open in pgRecs under psChiaveRs, the lock under
// psChiaveLock.
//
// Refused with error 13, before anything is written, when the registration date lies in no
// fiscal year of the warehouse. A number stored meanwhile by another workstation (3022) makes
// it number again, a failed server call (3146) too, each a bounded number of times; any other
// failure reaches the caller. A lock held by another user raises 3260 with the holder's name:
// the header then stays stored, and the caller removes it as after any failure of its own.
void ScriviTestMovMag(const ContestoAzienda& az, ArgTestMovMag& a, GestRecordset& pgRecs);
