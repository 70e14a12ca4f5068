#pragma once

#include <QString>
#include <cstdint>
#include <memory>

class GestRecordset;
struct ContestoAzienda;

// Record locks shared by the programs of the suite: a row of LockGest, unique on Tipo, Anno
// and NumReg, says who holds which record and in which state of the work. Each lock taken or
// tested keeps a recordset on its row in gRsLock under a key: the caller's own key variable
// (empty before the first lock), or "Standard", which stands for gsKeyLock.

// The recordsets of the locks this process took or tested (created on first use: RsLock()).
// Other subsystems close their lock recordsets here with ChiudiRs and their key.
extern std::unique_ptr<GestRecordset> gRsLock;
GestRecordset& RsLock();
// The key of the lock taken in standard mode.
extern QString gsKeyLock;

// Result codes of BloccaRecord.
enum EsitoBlocco : int16_t {
    BloccoPreso = 0,         // taken or its state updated; test only: a lock exists
    BloccoOccupato = 1,      // held by another user (or by this one, option not > 0)
    BloccoRifiutato = 2,     // the database refused the row (3022 duplicate, 3146)
    BloccoErrore = 3,        // any other error
    BloccoAssente = 4,       // test only: no lock exists
    BloccoStessoUtente = 5,  // held by this user and piStessoUtente > 0
};

// Takes (pbNuovo true), tests (pbSoloTest) or updates the state of (pbNuovo false) one lock.
// A lock found held fills psUtente, psVarie, psStatoLetto and psGestione from its row and,
// with pbMessaggio, shows who holds it and the utility that removes it. Only a lock this
// process took under the key (result 0) has its state updated; any other key gives result 3.
// Failures come back as results 2 and 3 (shown with pbMessaggio), never as exceptions.
// A take looks for the row and writes it in one transaction (a savepoint inside the caller's):
// on SQLite it waits for another program's open write (up to "DbSecondiAttesa", then 3260)
// and then finds its lock; messages come after that transaction has ended.
int16_t BloccaRecord(const ContestoAzienda& az, const QString& psStato, const QString& psTipo,
                     int16_t piAnno, int32_t plNumReg, bool& pbNuovo, bool pbMessaggio,
                     QString& psChiave, const QString& psDescrizione, QString& psUtente,
                     QString& psGestione, QString& psVarie, bool pbSoloTest,
                     const QString& psPadreTipo, int16_t piPadreAnno, int32_t plPadreNumReg,
                     int16_t piStessoUtente, QString& psStatoLetto);

// Releases the lock under the key (left out: gsKeyLock) by deleting its row, only when this
// process took it and the row is still the one it wrote; with pbChiudi also closes the
// recordset and empties the key. Never fails.
void SbloccaRecord(QString* pvChiave = nullptr, bool pbChiudi = false);
// Deletes the lock's row inside the caller's transaction, and only that: the recordset, the
// key and the lock stay this process's until SbloccaRecord once the transaction committed.
// A rollback puts the row back into the recordset too, so that SbloccaRecord still releases
// it. Never fails.
void EliminaRigaLock(const QString& psChiave);

// ---- For callers that log the cause of a failed lock (the conversion run's log) ----

// Number and description of the error behind the last result 2 or 3 of BloccaRecord (0 and
// empty after a call that ended without an error).
int UltimoErroreBlocco(QString* psDescrizione = nullptr);
void RegistraErroreBlocco(int plNumero, const QString& psDescrizione);
