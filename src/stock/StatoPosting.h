#pragma once

#include <QString>

// The state the posting module keeps while one movement row is posted: the row posting fills
// the row's values before the article updates read them, and each row overwrites them.
struct StatoPostingMov {
    // The row's stock quantity (QtaAggMag, empty as 0, at the quantity decimals), its values
    // in lire and in euro, and its unit values per unit of stock quantity.
    double mdQtaAggMag = 0;
    double mdValLire = 0;
    double mdValEuro = 0;
    double mdValUnitLire = 0;
    double mdValUnitEuro = 0;

    // "S" lets the row posting update the supplier data. Nothing in the program sets it: the
    // update stays off unless it is given a value.
    QString msAggArticoliFor;

    // The opening values an opening-value row replaced, kept by the stock progressives for the
    // cost update of the same row, which resets them.
    double mdQtaInizialePrec = 0;
    double mdValInizialePrec = 0;
    double mdValInizialeLirePrec = 0;
};

// The posting module's one state.
StatoPostingMov& StatoPosting();
