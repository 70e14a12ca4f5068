#pragma once

#include <QString>
#include <array>

// What the steps of a run may read of the quote in progress and of the run's set-up (see
// run/ServiziEvasione.h). The engine's private state extends it, so a step reads the values as
// the engine has them at that moment; a step changes none of them: it sets its caption through
// PassoEvasione::Passo and hands back what the engine must keep as its result.
struct PreventivoInCorso {
    // Keys of the run's recordsets in the engine's set (PassoEvasione::Recs).
    QString msKeyPre;        // the quote selection, one row per quote, on the current quote
    QString msKeyDocDaElab;  // the run's DocDaElab rows (the documents produced, not closed)
    QString msKeyTesDoc;     // target header of the current quote, once its header step ran
    // Key in gRsLock of the lock of the current quote's target document.
    QString msKeyLockDoc;

    // Of the current quote.
    QString msRagOrd;      // grouping mode: "N", "S", "C" (empty read as "N")
    QString msPrevAperto;  // "S" open quote (never marked evaded), else "N"

    // Personal settings read at the start of a run.
    QString msDicIntentiVerif;
    double mdDivPezziConf = 0;
    bool mbStDesLunDaDoc = false;

    // Run-wide set-up.
    QString msGesTaglie;  // "S": articles are managed by size/colour levels
    QString msTabTesta, msTabDett, msTabLiv, msTabSpese;  // target family; empty: none
    QString msTipoLock;                                   // lock kind of a target document
    // Columns of the target document type.
    QString msFattAccomp, msPrefRegIva, msPrezzoDDT, msInternoDoc;
    QString msCarScarPre;  // warehouse sign of the quote type's warehouse reason ("" none)
    QString msComeEva;     // "Fat.ComeEva"
    std::array<QString, 4> masDescLibTest;  // "Fat.DescLibTest1" .. 4
    std::array<QString, 4> masRigaDaEva;    // "Fat.RigaDaEva1" .. 4
};
