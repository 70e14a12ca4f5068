#include "suite/db/BackendDb.h"

int InfoTabella::indiceColonna(QStringView nomeColonna) const {
    for (size_t i = 0; i < colonne.size(); ++i) {
        if (QStringView(colonne[i].nome).compare(nomeColonna, Qt::CaseInsensitive) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}
