#pragma once
// The invoice row tables for the tests of the footer and of the closing, while the schema
// does not define them yet: only the columns the footer reads.

#include "common/DbProva.h"
#include "suite/db/Schema.h"

#include <QString>

inline constexpr const char* kRigheDocumento = R"(
table FatDett
    Anno            integer
    NumRif          integer
    RigDet          integer
    RigLiv          integer
    TipoRiga        text(1)
    Articolo        text(30)
    Iva             text(10)
    GruppoVen       text(10)
    MastroVen       text(10)
    ContoVen        text(10)
    CentroDiCosto   text(10)
    CompGiornMens   text(1)
    DataCompDa      date
    DataCompA       date
    BeneUsato       text(1)
    Omaggio         text(1)
    SoggRitAcc      text(1)
    FlScontoPag     text(1)
    Qta             double
    ValUnitario     amount
    ValTotale       amount
    Scontotot       text(30)
    primary key Anno, NumRif, RigDet

table FatLiv
    Anno            integer
    NumRif          integer
    RigLiv          integer
    Livello1        text(10)
    Livello2        text(10)
    Qta             double
    ValUnitario     amount
    ValTotale       amount
    primary key Anno, NumRif, RigLiv, Livello1, Livello2
)";

// Creates FatDett and FatLiv in the test's database when the schema lacks them.
inline void CreaRigheDocumentoMancanti(DbProva& db) {
    if (Schema::Incorporato().Tabella(QStringLiteral("FatDett")) == nullptr) {
        db.CreaTabelle(QString::fromLatin1(kRigheDocumento));
    }
}
