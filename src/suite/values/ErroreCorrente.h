#pragma once

#include <QString>

// The error being handled: inside a catch block (or a routine called from one) the exception
// caught, else no error (number 0, empty texts). The error routines of the message box take
// their missing description and number from it.
struct ErroreCorrente {
    int numero = 0;
    QString descrizione;
    QString origine;

    // Reads the exception being handled. An `Errore` gives its own fields; out of memory gives
    // 7, an index out of range 9; any other exception gives 0 and its own text.
    static ErroreCorrente Leggi();
};
