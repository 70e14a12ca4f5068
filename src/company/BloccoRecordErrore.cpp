// The error behind the last failed lock, for callers that log it.
#include "company/BloccoRecord.h"

namespace {

struct ErroreBlocco {
    int numero = 0;
    QString descrizione;
};
// As the suite's error object: the last failure stays until the next call.
ErroreBlocco gUltimoErrore;

}  // namespace

int UltimoErroreBlocco(QString* psDescrizione) {
    if (psDescrizione) {
        *psDescrizione = gUltimoErrore.descrizione;
    }
    return gUltimoErrore.numero;
}

void RegistraErroreBlocco(int plNumero, const QString& psDescrizione) {
    gUltimoErrore = {plNumero, psDescrizione};
}
