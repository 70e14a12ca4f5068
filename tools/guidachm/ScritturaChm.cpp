#include "guidachm/ScritturaChm.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QtEndian>
#include <algorithm>

namespace {

constexpr quint32 kBlocco = 0x1000;  // one directory block holds every entry

void Accoda32(QByteArray& b, quint32 n) {
    char t[4];
    qToLittleEndian(n, t);
    b.append(t, 4);
}

void Accoda64(QByteArray& b, quint64 n) {
    char t[8];
    qToLittleEndian(n, t);
    b.append(t, 8);
}

// A GUID as the file stores it: its first three fields little-endian.
void AccodaGuid(QByteArray& b, quint32 a, quint16 c, quint16 d, const char (&resto)[9]) {
    Accoda32(b, a);
    char t[2];
    qToLittleEndian(c, t);
    b.append(t, 2);
    qToLittleEndian(d, t);
    b.append(t, 2);
    b.append(resto, 8);
}

// The variable-length number of directory entries: 7 bits a byte, most significant first, the
// high bit set on every byte but the last.
void AccodaEncint(QByteArray& b, quint64 n) {
    QByteArray t(1, static_cast<char>(n & 0x7f));
    while ((n >>= 7) != 0) {
        t.prepend(static_cast<char>(0x80 | (n & 0x7f)));
    }
    b.append(t);
}

// The container: every internal file (path, content) stored as it is in content section 0,
// listed in one directory block in the order of their names.
bool ScriviContenitore(const QString& file, const QMap<QString, QByteArray>& oggetti) {
    QList<QString> nomi = oggetti.keys();
    std::sort(nomi.begin(), nomi.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });

    // Content section 0 and the directory block that lists it.
    QByteArray contenuto;
    QByteArray voci;
    for (const QString& nome : nomi) {
        const QByteArray utf8 = nome.toUtf8();
        AccodaEncint(voci, static_cast<quint64>(utf8.size()));
        voci.append(utf8);
        AccodaEncint(voci, 0);  // content section 0: stored as it is
        AccodaEncint(voci, static_cast<quint64>(contenuto.size()));
        AccodaEncint(voci, static_cast<quint64>(oggetti.value(nome).size()));
        contenuto.append(oggetti.value(nome));
    }
    QByteArray blocco("PMGL");
    const quint32 usato = 0x14 + static_cast<quint32>(voci.size());
    if (usato + 2 > kBlocco) {
        return false;
    }
    Accoda32(blocco, kBlocco - usato);  // free space, the quick-reference area at its end
    Accoda32(blocco, 0);
    Accoda32(blocco, 0xffffffff);  // no previous block
    Accoda32(blocco, 0xffffffff);  // no next block
    blocco.append(voci);
    blocco.append(QByteArray(static_cast<qsizetype>(kBlocco - usato), '\0'));

    QByteArray directory("ITSP");
    Accoda32(directory, 1);     // version
    Accoda32(directory, 0x54);  // header length
    Accoda32(directory, 0x0a);
    Accoda32(directory, kBlocco);
    Accoda32(directory, 2);           // quick-reference density
    Accoda32(directory, 1);           // depth: listing blocks only
    Accoda32(directory, 0xffffffff);  // no index block
    Accoda32(directory, 0);           // first listing block
    Accoda32(directory, 0xffffffff);
    Accoda32(directory, 1);  // blocks
    Accoda32(directory, 0xffffffff);
    Accoda32(directory, 0x410);  // Italian
    AccodaGuid(directory, 0x5d02926a, 0x212e, 0x11d0, "\x9d\xf9\x00\xa0\xc9\x22\xe6\xec");
    Accoda32(directory, 0x54);
    for (int i = 0; i < 3; ++i) {
        Accoda32(directory, 0xffffffff);
    }
    directory.append(blocco);

    constexpr quint64 kTestata = 0x60;
    constexpr quint64 kSezione0 = 0x18;
    const quint64 inizioDirectory = kTestata + kSezione0;
    const quint64 inizioContenuto = inizioDirectory + static_cast<quint64>(directory.size());
    const quint64 totale = inizioContenuto + static_cast<quint64>(contenuto.size());

    QByteArray chm("ITSF");
    Accoda32(chm, 3);  // version
    Accoda32(chm, static_cast<quint32>(kTestata));
    Accoda32(chm, 1);
    Accoda32(chm, 0);      // time stamp
    Accoda32(chm, 0x410);  // Italian
    AccodaGuid(chm, 0x7c01fd10, 0x7baa, 0x11d0, "\x9e\x0c\x00\xa0\xc9\x22\xe6\xec");
    AccodaGuid(chm, 0x7c01fd11, 0x7baa, 0x11d0, "\x9e\x0c\x00\xa0\xc9\x22\xe6\xec");
    Accoda64(chm, kTestata);
    Accoda64(chm, kSezione0);
    Accoda64(chm, inizioDirectory);
    Accoda64(chm, static_cast<quint64>(directory.size()));
    Accoda64(chm, inizioContenuto);
    // Header section 0: the file's length.
    Accoda32(chm, 0x01fe);
    Accoda32(chm, 0);
    Accoda64(chm, totale);
    Accoda32(chm, 0);
    Accoda32(chm, 0);
    chm.append(directory).append(contenuto);

    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(chm) == chm.size();
}

// One entry of the system object: its code, the length of its data, the data.
void AccodaVoceSistema(QByteArray& b, quint16 codice, const QByteArray& dati) {
    char t[2];
    qToLittleEndian(codice, t);
    b.append(t, 2);
    qToLittleEndian(static_cast<quint16>(dati.size()), t);
    b.append(t, 2);
    b.append(dati);
}

QByteArray Testo0(const QString& testo) {
    return testo.toLatin1().append('\0');
}

// The system object of a help compiler (version 3): the viewers take the language from it, and
// the title, the first page and the names of the contents and index files.
QByteArray OggettoSistema(const GuidaHtml& guida, const QString& base) {
    QByteArray s;
    Accoda32(s, 3);
    AccodaVoceSistema(s, 0, Testo0(base + QStringLiteral(".hhc")));
    AccodaVoceSistema(s, 1, Testo0(base + QStringLiteral(".hhk")));
    const QString prima = guida.pagine.isEmpty() ? QString() : guida.pagine.first().percorso;
    AccodaVoceSistema(s, 2, Testo0(prima.mid(prima.startsWith(u'/') ? 1 : 0)));
    AccodaVoceSistema(s, 3, Testo0(guida.titolo));
    // Language; no double-byte text, no full-text search, no keyword links, no time stamp.
    QByteArray lingua;
    Accoda32(lingua, guida.lcid);
    lingua.append(QByteArray(32, '\0'));
    AccodaVoceSistema(s, 4, lingua);
    AccodaVoceSistema(s, 6, Testo0(base));
    return s;
}

QString TitoloPagina(const PaginaGuida& p) {
    return p.titolo.isEmpty() ? QFileInfo(p.percorso).fileName() : p.titolo;
}

// The contents and the index are HTML site maps: one list entry a page, its title and its path.
QByteArray MappaSito(const QList<PaginaGuida>& pagine) {
    QString h = QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">\n<HTML>\n<HEAD></HEAD>\n<BODY>\n"
        "<OBJECT type=\"text/site properties\"></OBJECT>\n<UL>\n");
    for (const PaginaGuida& p : pagine) {
        const QString locale = p.percorso.mid(p.percorso.startsWith(u'/') ? 1 : 0);
        h += QStringLiteral(
                 "<LI> <OBJECT type=\"text/sitemap\">\n"
                 "<param name=\"Name\" value=\"%1\">\n<param name=\"Local\" value=\"%2\">\n"
                 "</OBJECT>\n")
                 .arg(TitoloPagina(p).toHtmlEscaped(), locale.toHtmlEscaped());
    }
    h += QStringLiteral("</UL>\n</BODY>\n</HTML>\n");
    return h.toLatin1();
}

// The context map: "#IVB" holds the length of what follows, then (id, offset into "#STRINGS")
// pairs; "#STRINGS" starts with an empty name.
void AccodaMappa(QMap<QString, QByteArray>& oggetti,
                 const QList<QPair<int32_t, QByteArray>>& mappa) {
    QByteArray testi(1, '\0');
    QByteArray coppie;
    for (const auto& [id, nome] : mappa) {
        Accoda32(coppie, static_cast<quint32>(id));
        Accoda32(coppie, static_cast<quint32>(testi.size()));
        testi.append(nome).append('\0');
    }
    QByteArray ivb;
    Accoda32(ivb, static_cast<quint32>(coppie.size()));
    ivb.append(coppie);
    oggetti.insert(QStringLiteral("/#IVB"), ivb);
    oggetti.insert(QStringLiteral("/#STRINGS"), testi);
}

}  // namespace

bool ScriviFileChm(const QString& file, const GuidaHtml& guida) {
    // The contents and index files are named after the help file, as a help compiler names them.
    const QString base = QFileInfo(file).completeBaseName();
    QMap<QString, QByteArray> oggetti;
    for (const PaginaGuida& p : guida.pagine) {
        oggetti.insert(p.percorso.startsWith(u'/') ? p.percorso : u'/' + p.percorso, p.testo);
    }
    oggetti.insert(QStringLiteral("/#SYSTEM"), OggettoSistema(guida, base));
    oggetti.insert(u'/' + base + QStringLiteral(".hhc"), MappaSito(guida.pagine));
    QList<PaginaGuida> voci = guida.pagine;
    std::sort(voci.begin(), voci.end(), [](const PaginaGuida& a, const PaginaGuida& b) {
        return TitoloPagina(a).compare(TitoloPagina(b), Qt::CaseInsensitive) < 0;
    });
    oggetti.insert(u'/' + base + QStringLiteral(".hhk"), MappaSito(voci));
    AccodaMappa(oggetti, guida.mappa);
    return ScriviContenitore(file, oggetti);
}
