/*
 * Reads and checks what users type into form fields: dates in several written forms, whole and
 * decimal numbers, and account codes with or without separators; it also does reverse search and
 * path joining. LeggiData is the one date reader. VerificaCampo, Funzione55 and, through
 * Funzione55, ConvertiData all go through it, so a date form accepted in one place is accepted in
 * the others. FormattaNumero and FormattaCodice share the same character test, so both leave
 * exactly the same texts alone.
 */
#include "suite/db/UtilDbase.h"
#include "suite/values/Errore.h"
#include "suite/values/Numeri.h"

#include <QDate>
#include <QRegularExpression>
#include <cmath>
#include <cstdint>

namespace {

const QString kMascheraConto = QStringLiteral("conto");

// A two-digit year: 00 to 29 in this century, 30 to 99 in the last.
int AnnoPieno(int anno, qsizetype cifre) {
    // More than two digits means the year was written in full, and it is kept as it is.
    if (cifre > 2) {
        return anno;
    }
    return anno < 30 ? 2000 + anno : 1900 + anno;
}

std::optional<Data> DataDaGma(int giorno, int mese, int anno) {
    const QDate d(anno, mese, giorno);
    // QDate rejects impossible days such as 31/02. Years below 100 are refused too, so a
    // four-digit "0050" does not yield year 50.
    if (!d.isValid() || anno < 100) {
        return std::nullopt;
    }
    return Data::daQDate(d);
}

std::optional<Data> LeggiData(const QString& testo) {
    const QString t = testo.trimmed();
    if (t.isEmpty()) {
        return std::nullopt;
    }
    // Data::daTesto is tried first; the patterns below only catch what it does not read.
    if (auto d = Data::daTesto(t)) {
        return d;
    }
    // Each separator is matched on its own, so "1.2-24" is accepted as well as "01/02/2024".
    static const QRegularExpression separatiRe(
        QStringLiteral(R"(^(\d{1,2})[/.\-](\d{1,2})[/.\-](\d{2}|\d{4})$)"));
    if (const auto m = separatiRe.match(t); m.hasMatch()) {
        return DataDaGma(m.captured(1).toInt(), m.captured(2).toInt(),
                         AnnoPieno(m.captured(3).toInt(), m.capturedLength(3)));
    }
    // Digits only, with day and month fixed at two digits each, so there is one split: "010224"
    // gives 01, 02, 24, that is 1 February 2024.
    static const QRegularExpression cifreRe(QStringLiteral(R"(^(\d{2})(\d{2})(\d{2}|\d{4})$)"));
    if (const auto m = cifreRe.match(t); m.hasMatch()) {
        return DataDaGma(m.captured(1).toInt(), m.captured(2).toInt(),
                         AnnoPieno(m.captured(3).toInt(), m.capturedLength(3)));
    }
    return std::nullopt;
}

bool SoloCifreESeparatori(const QString& testo) {
    for (const QChar c : testo) {
        if (!c.isDigit() && c != u'-' && c != u' ') {
            return false;
        }
    }
    return true;
}

QString SenzaSeparatori(const QString& testo) {
    QString r = testo;
    r.remove(u'-');
    r.remove(u' ');
    return r;
}

}  // namespace

int32_t UtilDbase::VerificaCampo(QString& testo, const Variant& tipo, QString* messaggio) {
    auto errore = [&](const QString& motivo) {
        if (messaggio) {
            *messaggio = motivo;
        }
        return -2;
    };
    // The type code goes through Intero, so a code outside the 16-bit range raises before any
    // check.
    const int codice = Intero(tipo);
    const QString t = testo.trimmed();
    switch (codice) {
        case -2:
        case -4:
        case 7: {
            if (t.isEmpty()) {
                // Only -4 requires a date; -2 and 7 accept an empty field.
                return codice == -4 ? errore(QStringLiteral("Data obbligatoria")) : 0;
            }
            const auto d = LeggiData(t);
            if (!d) {
                return errore(QStringLiteral("Data errata"));
            }
            // The field is rewritten in the date's standard form, so "010224" comes back as a full
            // date text.
            testo = d->testo();
            return 0;
        }
        case 2:
        case 3:
        case 5:
        case 6: {
            if (t.isEmpty()) {
                return 0;
            }
            const auto n = LeggiNumero(t);
            const bool intero = codice == 2 || codice == 3;
            // For codes 2 and 3, any value with a fractional part is a wrong number.
            if (!n || (intero && std::trunc(*n) != *n)) {
                return errore(QStringLiteral("Numero errato"));
            }
            // A whole number its type cannot hold would overflow where the field is read.
            const double limite = codice == 2 ? INT16_MAX : INT32_MAX;
            // The lower bound is -limite - 1, so code 2 accepts -32768 to 32767 and code 3 the
            // full 32-bit range; codes 5 and 6 have no bound.
            if (intero && (*n > limite || *n < -limite - 1)) {
                return errore(QStringLiteral("Numero fuori dai limiti"));
            }
            return 0;
        }
        default:
            return 0;
    }
}

Variant UtilDbase::Funzione55(const Variant& valore, bool) {
    // A date value comes back as it is, time included.
    if (valore.tipo() == Variant::Tipo::Data) {
        return valore;
    }
    if (valore.isVuotoONull()) {
        return Variant::Null();
    }
    if (const auto d = LeggiData(valore.testo())) {
        return *d;
    }
    return Variant::Null();
}

Variant UtilDbase::ConvertiData(const Variant& valore, int codice) {
    const Variant d = Funzione55(valore, true);
    // Only code 7 with a real date is cut to the day; Null and other codes pass through unchanged.
    if (codice != 7 || d.tipo() != Variant::Tipo::Data) {
        return d;
    }
    return d.data().soloData();
}

int32_t UtilDbase::CercaIndietro(const Variant::Array& argomenti) {
    if (argomenti.size() < 3) {
        SollevaErrore(ErrIndice, QStringLiteral("CercaIndietro"));
    }
    const QString testo = argomenti[1].testo();
    const QString cerca = argomenti[2].testo();
    const int modo = argomenti.size() > 3 ? argomenti[3].intero() : 0;
    // An empty start means the whole text; a start past the end is clamped to the length below.
    const qsizetype inizio = argomenti[0].isVuotoONull() ? testo.size() : argomenti[0].intero();
    if (inizio < 1 || testo.isEmpty()) {
        return 0;
    }
    if (cerca.isEmpty()) {
        // An empty search text matches at the start position itself, clamped to the text's length.
        return static_cast<int32_t>(std::min(inizio, testo.size()));
    }
    const Qt::CaseSensitivity cs = modo == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // lastIndexOf finds the last occurrence beginning at or before the 0-based start. In "abcabc",
    // looking for "bc", start 5 gives 5 and start 4 gives 2.
    const qsizetype trovato = testo.lastIndexOf(cerca, std::min(inizio, testo.size()) - 1, cs);
    return trovato < 0 ? 0 : static_cast<int32_t>(trovato + 1);
}

QString UtilDbase::FormattaNumero(const QString& testo, QStringView maschera) {
    if (maschera.compare(kMascheraConto, Qt::CaseInsensitive) != 0 ||
        !SoloCifreESeparatori(testo)) {
        return testo;
    }
    const QString c = SenzaSeparatori(testo);
    // The first two digits are the group, the next two the ledger and the rest the account.
    // Shorter codes get only the separators they reach: "0102" gives "01-02".
    if (c.size() <= 2) {
        return c;
    }
    if (c.size() <= 4) {
        return c.left(2) + u'-' + c.mid(2);
    }
    return c.left(2) + u'-' + c.mid(2, 2) + u'-' + c.mid(4);
}

QString UtilDbase::FormattaCodice(const QString& testo, QStringView maschera) {
    if (maschera.compare(kMascheraConto, Qt::CaseInsensitive) != 0 ||
        !SoloCifreESeparatori(testo)) {
        return testo;
    }
    return SenzaSeparatori(testo);
}

QString UtilDbase::ComponiPercorso(const QString& nome, const QString& unita,
                                   const QString& cartella) {
    QString r;
    // Backslashes become "/" first. The first non-empty part is kept whole, so its leading "/" or
    // drive stays. Each later part is joined with exactly one "/". For example, "C:", "\dati\" and
    // "f.dbf" give "C:/dati/f.dbf".
    for (QString parte : {unita, cartella, nome}) {
        parte.replace(u'\\', u'/');
        if (parte.isEmpty()) {
            continue;
        }
        if (r.isEmpty()) {
            r = parte;
            continue;
        }
        while (r.endsWith(u'/')) {
            r.chop(1);
        }
        while (parte.startsWith(u'/')) {
            parte.remove(0, 1);
        }
        r += u'/' + parte;
    }
    return r;
}
