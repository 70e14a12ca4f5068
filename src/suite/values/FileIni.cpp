/*
 * Reads an INI file into a flat list of section, key and value triples in file order and answers
 * lookups by scanning that list. A line without '=' is ignored, and a header without ']' is still
 * read as a header. Lookups return the first matching triple, so a key repeated within a section
 * keeps its first value.
 */
#include "suite/values/FileIni.h"

#include "suite/values/Numeri.h"

#include <QFile>
#include <QStringDecoder>

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F.
constexpr char16_t kCp1252Alti[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Reads the file's text as Windows-1252 one byte at a time.
QString DaCp1252(const QByteArray& byte) {
    QString s;
    s.reserve(byte.size());
    for (const char c : byte) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes below 0x80 and from 0xA0 upward equal their Latin-1 code points; only the 32 bytes
        // in between are looked up in the table.
        s.append(u >= 0x80 && u < 0xA0 ? QChar(kCp1252Alti[u - 0x80]) : QChar(u));
    }
    return s;
}

}  // namespace

QString DecodificaTestoFile(const QByteArray& byte) {
    // The whole buffer is decoded in one stateless call, so a single invalid sequence sets
    // hasError and the entire file falls back to Windows-1252; the two encodings are never mixed.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = utf8.decode(byte);
    if (!utf8.hasError()) {
        // The UTF-8 byte order mark decodes to U+FEFF and would otherwise become part of the first
        // section or key name.
        if (s.startsWith(QChar(0xFEFF))) {
            s.remove(0, 1);
        }
        return s;
    }
    return DaCp1252(byte);
}

FileIni FileIni::carica(const QString& percorso) {
    QFile f(percorso);
    // An empty path or a file that cannot be opened gives an empty file, so every read returns its
    // default.
    if (percorso.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        return {};
    }
    return daTesto(f.readAll());
}

FileIni FileIni::daTesto(const QByteArray& contenuto) {
    FileIni ini;
    const QString testo = DecodificaTestoFile(contenuto);
    QString sezione;
    for (QStringView riga : QStringView(testo).split(u'\n')) {
        riga = riga.trimmed();  // also drops the CR of CR LF
        if (riga.isEmpty() || riga.startsWith(u';')) {
            continue;
        }
        if (riga.startsWith(u'[')) {
            const qsizetype fine = riga.indexOf(u']');
            // A '[' without a ']' takes the rest of the line as the section name: "[Generale"
            // gives "Generale".
            sezione = riga.mid(1, fine < 0 ? -1 : fine - 1).trimmed().toString();
            continue;
        }
        const qsizetype uguale = riga.indexOf(u'=');
        if (uguale < 0) {
            continue;
        }
        QStringView valore = riga.mid(uguale + 1).trimmed();
        // Only one enclosing pair of quotes is removed, so ""a"" (a doubly quoted a) gives "a" in
        // quotes; a lone '"' is kept as it is.
        if (valore.size() >= 2 && valore.front() == u'"' && valore.back() == u'"') {
            valore = valore.mid(1, valore.size() - 2);
        }
        // Keys that come before the first header go under the empty section name.
        ini.m_voci.push_back({sezione, riga.left(uguale).trimmed().toString(), valore.toString()});
    }
    return ini;
}

std::optional<QString> FileIni::valore(QStringView sezione, QStringView chiave) const {
    for (const Voce& v : m_voci) {
        if (v.sezione.compare(sezione, Qt::CaseInsensitive) == 0 &&
            v.chiave.compare(chiave, Qt::CaseInsensitive) == 0) {
            return v.valore;
        }
    }
    return std::nullopt;
}

QString FileIni::leggi(QStringView sezione, QStringView chiave, const QString& predefinito) const {
    return valore(sezione, chiave).value_or(predefinito);
}

long FileIni::leggiIntero(QStringView sezione, QStringView chiave, long predefinito) const {
    const auto v = valore(sezione, chiave);
    if (!v) {
        return predefinito;
    }
    // A key that is present but not numeric gives 0, not the default.
    return static_cast<long>(LeggiInteroIniziale(*v).value_or(0));
}
