/*
 * Builds the program's exception and the fixed table of standard descriptions. The what() text and
 * testo() share the form "Errore(n): description", so either can be shown. SollevaErrore combines
 * the table lookup with the throw, so a caller gives only the number and, if it wants, a source.
 */
#include "suite/values/Errore.h"

// The base class is initialized before the members, so descrizione is still intact when it goes
// into the what() text and is moved only afterwards.
Errore::Errore(int numero, QString descrizione, QString origine)
    : std::runtime_error(
          QStringLiteral("Errore(%1): %2").arg(numero).arg(descrizione).toStdString()),
      m_numero(numero),
      m_descrizione(std::move(descrizione)),
      m_origine(std::move(origine)) {}

QString Errore::testo() const {
    return QStringLiteral("Errore(%1): %2").arg(m_numero).arg(m_descrizione);
}

// A number outside this table gets an empty description, so SollevaErrore with such a number
// produces the text "Errore(n): ".
QString DescrizioneErrore(int numero) {
    switch (numero) {
        case ErrHostNonAttivo:
            return QStringLiteral("Il menu principale non risponde");
        case ErrOverflow:
            return QStringLiteral("Overflow");
        case ErrMemoria:
            return QStringLiteral("Memoria esaurita");
        case ErrIndice:
            return QStringLiteral("Indice non compreso nell'intervallo");
        case ErrDivisioneZero:
            return QStringLiteral("Divisione per zero");
        case ErrTipo:
            return QStringLiteral("Tipo non corrispondente");
        case ErrUsoNull:
            return QStringLiteral("Utilizzo non valido di Null");
        case ErrMembroMancante:
            return QStringLiteral("Proprietà o metodo non supportati");
        case ErrNessunRecord:
            return QStringLiteral("Nessun record corrente");
        case ErrChiaveDuplicata:
            return QStringLiteral("Valore duplicato nella chiave primaria");
        case ErrPasswordDb:
            return QStringLiteral("Password non valida");
        case ErrLoginSql:
            return QStringLiteral("Accesso al server SQL non riuscito");
        case ErrDriver:
            return QStringLiteral("Errore del driver del database");
        case ErrConnessionePersa:
            return QStringLiteral("Connessione al server del database interrotta");
        case ErrDatiCambiati:
            return QStringLiteral("Dati modificati da un altro utente");
        case ErrDatiBloccati:
            return QStringLiteral("Dati bloccati da un altro utente");
        case ErrDbDanneggiato:
            return QStringLiteral("Database danneggiato");
        default:
            return {};
    }
}

void SollevaErrore(int numero, const QString& origine) {
    throw Errore(numero, DescrizioneErrore(numero), origine);
}
