#pragma once

#include "guidachm/ScritturaChm.h"
#include "suite/ui/HtmlHelp.h"

#include <QStringList>
#include <utility>

// A help file of the given pages (path, title, text) and context map, titled "Guida".
inline GuidaHtml GuidaProva(QList<PaginaGuida> pagine,
                            QList<QPair<int32_t, QByteArray>> mappa = {}) {
    GuidaHtml g;
    g.titolo = QStringLiteral("Guida");
    g.pagine = std::move(pagine);
    g.mappa = std::move(mappa);
    return g;
}

// Viewer starts written down instead of made, one "programma|argomento|…" a start.
struct AvviiRegistrati {
    QStringList avvii;
    AvvioProgramma Avvio() {
        return [this](const QString& programma, const QStringList& argomenti) {
            avvii << (QStringList{programma} + argomenti).join(u'|');
        };
    }
};
