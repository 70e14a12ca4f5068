#include "company/Livelli.h"

QString NormLivello(QString& psLivello) {
    qsizetype i = 0;
    while (i < psLivello.size() && psLivello[i] == u' ') {
        ++i;
    }
    psLivello.remove(0, i);
    return psLivello.isEmpty() ? kLivelloVuoto : psLivello;
}
