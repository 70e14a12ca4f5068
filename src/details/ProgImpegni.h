#pragma once

#include "suite/values/Currency.h"
#include "suite/values/Variant.h"

#include <QString>
#include <cstdint>

class GestRecordset;
struct ContestoAzienda;

// Committed-to-customer (QtaImpCli, ValImpCli, ValImpCliLire) and ordered-from-supplier
// (QtaOrdFor, ValOrdFor, ValOrdForLire) totals of an article's yearly progressives
// (ArticoliProg): the detail evasion of sales orders, the close-only evasion and the purchase
// orders all book through here.
//
// The rows of the given year and of every later year of the article in the warehouse and
// levels are changed by one relative statement (total = total + delta, a Null total counting
// as 0), so that two workstations booking the same article both count and every year of one
// booking is written together; the given year's row is created first when it is missing
// (create mode), also when later years have theirs. Codes compare without regard to case.
struct ArgProgImpegni {
    bool pbStorno = false;  // reverse: the quantity and values are taken back
    int16_t piAnno = 0;     // first year changed; year of a created row
    QString psMagazzino;    // warehouse
    QString psArticolo;     // article
    QString psLivello1;     // levels; empty: none ("~ç~", both when the first is empty)
    QString psLivello2;
    Variant pvQtaRiga;           // quantity the values belong to, in stock units
    Variant pvQtaEvasa;          // already evaded (residual mode)
    Variant pvQtaEvasaPrec;      // evaded before this evasion (reverse of a row closed at balance)
    Variant pvQta;               // quantity to book
    Variant pvValEuro;           // value of pvQtaRiga in euro
    Variant pvValLire;           // and its lire twin
    QString psASaldo;            // "S": the row was closed at balance (reverse)
    bool pbResiduo = false;      // book the residual pvQtaRiga - pvQtaEvasa instead of pvQta
    QString psTipoIva;           // TabIva.TipoIva of the row's VAT code
    Variant pvAliquota;          // TabIva.Aliquota
    QString psPrezziIvati;       // "S": the values include VAT
    QString psArtMag;            // Articoli.ArtMag: only "S" articles are booked
    QString psCarScar;           // CarScar of the warehouse reason: "N" books nothing
    QString psDistinta;          // bill-of-materials switch (not exploded here, see .cpp)
    QString psMagDistinta;       // components' warehouse
    bool pbFornitore = false;    // supplier side (ordered), else customer side (committed)
    bool pbCreaMancante = true;  // create the given year's row when it is missing
};

// What one booking adds to each selected row, before the rules on a total falling to zero.
struct ImportiImpegno {
    Currency q, v, w;  // quantity, value, lire value (negated when reversing)
};
// The quantity booked and its share of the values, net of VAT when the prices include it.
// The values follow the quantity booked: a share q / pvQtaRiga of them, nothing when q is 0
// or when they belong to no quantity.
ImportiImpegno CalcImportiImpegno(const ContestoAzienda& az, const ArgProgImpegni& a);

// On the company az, with a recordset set of its own.
void AggProgImpegni(const ContestoAzienda& az, const ArgProgImpegni& a);
// With the caller's recordset set: psChiave is the key of the recordset that looks for the
// article's rows (written back when opened); pbRiusa: it is already open and stays open.
void AggProgImpegniRs(const ContestoAzienda& az, const ArgProgImpegni& a, GestRecordset& pgRecs,
                      QString& psChiave, bool pbRiusa);
