#pragma once

#include "suite/ui/HtmlHelp.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <cstdint>

// Writes a small .chm help file of our own: its pages (path inside the file, "/inizio.htm", with
// its text) and its map of context ids to page names as a help compiler stores the [MAP] and
// [ALIAS] of its project ("#IVB" pairs of id and offset into "#STRINGS", which holds the names).
// Everything sits uncompressed in the first content section, which every reader accepts.
// False when the file cannot be written.
bool ScriviChmProva(const QString& file, const QMap<QString, QByteArray>& pagine,
                    const QList<QPair<int32_t, QByteArray>>& mappa);

// Viewer starts written down instead of made, one "programma|argomento|…" a start.
struct AvviiRegistrati {
    QStringList avvii;
    AvvioProgramma Avvio() {
        return [this](const QString& programma, const QStringList& argomenti) {
            avvii << (QStringList{programma} + argomenti).join(u'|');
        };
    }
};
