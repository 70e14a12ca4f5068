#pragma once

#include <QString>
#include <stdexcept>

// The program's error numbers. The number is always the program's own code; a driver's code
// and text go into the description and the source.
enum CodiceErr : int {
    ErrHostNonAttivo = 5,
    ErrOverflow = 6,
    ErrMemoria = 7,
    ErrIndice = 9,
    ErrDivisioneZero = 11,
    ErrTipo = 13,
    ErrUsoNull = 94,
    ErrMembroMancante = 438,
    ErrNessunRecord = 3021,
    ErrChiaveDuplicata = 3022,
    ErrPasswordDb = 3031,
    ErrLoginSql = 3059,
    ErrDriver = 3146,
    // The connection to the database server was lost (ended by the server, the network, a
    // restart): nothing more can be done on it, and no retry helps.
    ErrConnessionePersa = 3151,
    ErrDatiCambiati = 3197,
    ErrDatiBloccati = 3260,
    ErrDbDanneggiato = 3343,
};

// True for the loss of the connection to the database server: nothing more can be done on
// it, so a step does not retry and a run stops.
inline bool ConnessionePersa(int numero) {
    return numero == ErrConnessionePersa;
}

// The one exception type of the program: number, description and source.
class Errore : public std::runtime_error {
public:
    Errore(int numero, QString descrizione, QString origine = {});

    int numero() const { return m_numero; }
    const QString& descrizione() const { return m_descrizione; }
    const QString& origine() const { return m_origine; }

    // The generic text: "Errore(" number "): " description.
    QString testo() const;

private:
    int m_numero;
    QString m_descrizione;
    QString m_origine;
};

// The standard description of a number of the fixed table (empty for other numbers).
QString DescrizioneErrore(int numero);

// Raises the error with its standard description.
[[noreturn]] void SollevaErrore(int numero, const QString& origine = {});
