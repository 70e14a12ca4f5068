/*
 * Finds a table's column by name, ignoring case, and finishes a table read from the catalogue by
 * putting its key columns in catalogue order.
 */
#include "suite/db/BackendDb.h"

#include <algorithm>

int InfoTabella::indiceColonna(QStringView nomeColonna) const {
    for (size_t i = 0; i < colonne.size(); ++i) {
        if (QStringView(colonne[i].nome).compare(nomeColonna, Qt::CaseInsensitive) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void InfoTabella::Completa(const QString& nomeTabella,
                           std::vector<std::pair<int, QString>> posizioniChiave) {
    // Pairs sort by position first: {(2,"b"),(1,"a")} gives the key a, b.
    std::sort(posizioniChiave.begin(), posizioniChiave.end());
    for (const auto& k : posizioniChiave) {
        chiave << k.second;
    }
    // A table with no columns keeps an empty name.
    if (esiste()) {
        nome = nomeTabella;
    }
}
