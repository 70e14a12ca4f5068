#pragma once

#include "suite/values/Variant.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

// One message of the host link, one JSON object on one line:
//   call    {"id":7,"call":"LeggiParametro","args":["Ditta.Moneta",""]}   program -> host
//   result  {"id":7,"result":"Euro"}  (an Empty result is left out)
//   event   {"id":3,"event":"EseguiComando","args":["MENU1","3","fine"]}  host -> program
//   reply   {"id":3,"reply":""}
//   error   {"id":7,"error":{"number":5,"text":"..."}}  the answer to either
// Ids are per direction and increase from 1.
struct MessaggioHost {
    enum class Tipo { Chiamata, Evento, Risultato, Risposta, Errore };

    Tipo tipo = Tipo::Chiamata;
    qint64 id = 0;
    QString nome;         // the operation of a call, the name of an event
    Variant::Array args;  // of a call or an event
    Variant valore;       // of a result or a reply
    // A result that is an object of values (the launch object), in the order written.
    std::optional<std::vector<std::pair<QString, Variant>>> oggetto;
    int numero = 0;  // of an error
    QString testo;

    bool richiesta() const { return tipo == Tipo::Chiamata || tipo == Tipo::Evento; }

    static MessaggioHost Chiamata(const QString& operazione, Variant::Array args);
    static MessaggioHost Evento(const QString& nome, Variant::Array args);
    // The answers to a request: a result to a call, a reply to an event.
    static MessaggioHost RispostaA(const MessaggioHost& richiesta, Variant valore);
    static MessaggioHost ErroreA(const MessaggioHost& richiesta, int numero, const QString& testo);
};

// The line of a message, without its line end.
QByteArray CodificaMessaggio(const MessaggioHost& m);

// The same line for a log: where the request names a password ("Pwd" or "Password" in the
// operation, the parameter or the command name), the value carried is written as "***"; a
// "PWD=..." part of any text is masked too. `richiesta` is the request an answer answers.
QByteArray CodificaMessaggioPerLog(const MessaggioHost& m, const MessaggioHost* richiesta);

// The message of a line; nothing when the line is not one of the forms above.
std::optional<MessaggioHost> DecodificaMessaggio(QByteArrayView riga);

// True when a name is that of a password: it holds "Pwd" or "Password", in any case.
bool NomeDiPassword(const QString& nome);
