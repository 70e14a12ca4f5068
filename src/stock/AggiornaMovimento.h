#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

struct ContestoAzienda;

// What a re-post of a staged movement came to, for its caller to act on: the movement is
// posted whole only when Completo(). Rows that failed, rows that stay staged and serial or
// traceability rows that could not be carried over are left where they were (staging or
// movement table) for the suite's recovery program; the texts say which and why.
struct EsitoAggMov {
    // The re-post stopped before its end: a lock state that could not be written, a header
    // that could not be read, the expense basis that could not be computed, old rows that
    // could not be taken back. 0 when it ran to its end.
    int32_t errore = 0;
    // Rows rolled back whole (a failure, or retries refused by the user): staged rows stay
    // staged, posted rows being taken back stay posted.
    int righeFallite = 0;
    // Staged rows the posting cannot select (their article, or their detail row, is missing):
    // neither posted nor moved.
    int righeInSospeso = 0;
    // Staging tables of serial or traceability rows whose copy failed: their rows stay staged.
    int tabelleNonCopiate = 0;
    // One Italian line for each of the above.
    QStringList messaggi;

    bool Completo() const {
        return errore == 0 && righeFallite == 0 && righeInSospeso == 0 && tabelleNonCopiate == 0;
    }
};

// Re-posts one warehouse movement (piAnno, plNumReg) whose rows are staged in MovMagDettApp
// and MovMagLivApp, under the movement lock the caller holds in gRsLock under psChiaveLock:
// writes the lock state of each stage ("2" or "B", then "3"); unless pbNonCancellare, removes
// the movement's old rows (taking back their postings when pbGiaAggiornato) and its serial and
// traceability rows; posts the staged level rows, then the detail rows, one transaction per
// row; carries the serial and traceability rows over from their staging tables, emptying each
// only once its copy has succeeded; recomputes the unload values of level-managed articles.
// pbInElab: the progress shows in the run's progress window.
//
// Row failures are shown in the posting error window and counted; the lock is left to the
// caller. A database failure outside the rows (the deletes, the unload values) reaches the
// caller as an exception.
EsitoAggMov AggiornaMovimento(const ContestoAzienda& az, int16_t piAnno, int32_t plNumReg,
                              bool pbInElab, bool pbGiaAggiornato, const QString& psChiaveLock,
                              bool pbNonCancellare);

// Moves the movement's rows of a staging table (its name ending in "App") into the real table
// in one transaction: the real rows of the movement are replaced. 0 when done (also with
// nothing staged), 1 when the copy failed and was undone (shown in the error box).
int16_t CopiaTabApp(const ContestoAzienda& az, int16_t piAnno, int32_t plNumReg,
                    const QString& psTabApp, const QString& psTab);

// Deletes the movement's rows from each staging table named; a name that does not end in
// "app" (any case) is refused with "Nome File non valido" and stops the deletions.
void CancTabApp(const ContestoAzienda& az, int16_t piAnno, int32_t plNumReg,
                const QStringList& psTabApp);
