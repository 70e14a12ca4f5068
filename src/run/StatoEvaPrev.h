#pragma once

#include "run/CampiRottura.h"
#include "run/PreventivoInCorso.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <tuple>
#include <utility>

// The private state of the conversion engine `scEvaPrev`. Its base, the quote in progress, is
// what the steps of the other subsystems may read (see run/ServiziEvasione.h); the rest is the
// engine's own. One set per engine object; every run rebuilds what it uses. It holds values
// only, so that the pipeline can keep a copy of it at the start of a quote and put it back
// when the quote is converted again.
struct StatoEvaPrev : PreventivoInCorso {
    QString msKeyAppoggio;  // the selection store's read recordset (in the engine's set)
    QString msKeyLockPre;   // key in gRsLock of the lock of the current quote header
    // The warehouse movement RileggiDocEOrd re-opened for a retail receipt: the key in gRsLock
    // of its lock and its number. The retail road keeps the movement it creates itself.
    QString msKeyLockMov;
    int32_t mlNumRegMov = 0;

    QString msPasso;          // caption of the current step, quoted by every run-log line
    int32_t mlProgresso = 0;  // value of the progress indicator

    CampiRottura mrCampiNew, mrCampiOld;  // grouping fields of the current and previous quote

    // A question a step of the quote's transaction left for the user ("Doc. in uso da ...");
    // the pipeline rolls the quote back, asks it with "Riprova"/"Esci" and converts the quote
    // again on "Riprova". Empty: none.
    QString msDomandaRiprova;
    // Notices the quote's steps left for the user (a promotional price); shown once the quote
    // has committed, dropped with it when it rolls back.
    QStringList mcAvvisi;

    // The lock rows this run took and holds, each with the key of its recordset in gRsLock:
    // only a lock whose recordset is still open under its key is known to be this process's
    // own (the company services never change or delete any other). Quote headers by year and
    // number; target documents by lock kind (upper case), year and number.
    using ChiavePreventivo = std::pair<int16_t, int32_t>;
    struct ChiaveDocumento {
        QString tipo;
        int16_t anno = 0;
        int32_t numero = 0;
        bool operator<(const ChiaveDocumento& o) const {
            return std::tie(tipo, anno, numero) < std::tie(o.tipo, o.anno, o.numero);
        }
    };
    std::map<ChiavePreventivo, QString> mcLockPre;
    std::map<ChiaveDocumento, QString> mcLockDoc;

    // The key under which this run holds the lock of a target document ("" when it does
    // not); the kind compares without regard to case.
    QString LockDocTenuto(const QString& tipo, int16_t anno, int32_t numero) const;
    // Records (or forgets) the lock of a target document held under that key. The engine
    // records the lock a quote's header step handed back once the quote is committed, and the
    // closing forgets it when it releases it; the steps of a quote only read them.
    void TieniLockDoc(const QString& tipo, int16_t anno, int32_t numero, const QString& chiave);
    void LasciaLockDoc(const QString& tipo, int16_t anno, int32_t numero);
};
