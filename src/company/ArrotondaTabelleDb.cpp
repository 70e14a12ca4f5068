#include "company/ArrotondaTabelle.h"

#include "suite/Errore.h"

// The table read waits for the database layer.
void LeggiTabellaArrot(const QString&, std::vector<double>&, std::vector<double>&,
                       std::vector<QString>& TipoArrot) {
    TipoArrot.assign(1, QStringLiteral("Nessuno"));
}
