#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <cstdint>

// One page of a help file: its path inside the file ("/evasione.htm"), the title the contents
// and the index show (its file name when empty), and its HTML text as stored.
struct PaginaGuida {
    QString percorso;
    QString titolo;
    QByteArray testo;
};

// What a help file holds: its title and language, its pages in the order of its table of
// contents (the first is the page it opens at), and its map of context ids to page names as the
// [MAP] and [ALIAS] of a help project give them ("pagine\clienti.htm").
struct GuidaHtml {
    QString titolo;
    quint32 lcid = 0x0410;  // Italian
    QList<PaginaGuida> pagine;
    QList<QPair<int32_t, QByteArray>> mappa;
};

// Writes the help as a .chm file that chmlib and the CHM viewers read: the system object
// ("/#SYSTEM": language, title, first page, contents and index files), the contents ("/guida.hhc")
// and the index ("/guida.hhk") listing every page by its title, the pages, and the context map as
// a help compiler stores it ("/#IVB" pairs of id and offset into "/#STRINGS", which holds the
// names). Everything sits uncompressed in the first content section, which every reader accepts.
// Texts of the system object, the contents and the index are written in Latin-1, the code page of
// the languages the suite uses. False when the file cannot be written, or its directory does not
// fit in one block (some hundred pages).
bool ScriviFileChm(const QString& file, const GuidaHtml& guida);
